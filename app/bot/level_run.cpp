#include "app/bot/level_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/bot/game_probe.h"
#include "app/bot/play_view.h"
#include "app/bot/route_plan.h"
#include "app/bot/steering.h"
#include "app/session/game_session.h"
#include "content/level_format/level_geometry.h"
#include "platform/camera.h"
#include "platform/input.h"

namespace bot {

namespace {

// The level counts its coins one second after it starts; a little later is safe.
constexpr double kCoinsCounted = 1.0 + 0.15;
// The victory panel shows its stars one a second after the goal: all three are out by then.
constexpr double kStarsShownAfter = 4.0;
// A menu that never comes up, or a level that never becomes playable, is given up after this.
constexpr double kEnterLimit = 20.0;

kv::Vec3 flat(kv::Vec3 v) { return {v.x, 0, v.z}; }

std::string cellText(content::Cell c) { return "(" + std::to_string(c.column) + "," + std::to_string(c.row) + ")"; }

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

bool hasBlades(const content::LevelData& level) {
  return std::any_of(level.entities.begin(), level.entities.end(),
                     [](const content::LevelEntity& e) { return e.kind == content::EntityKind::Blade; });
}

class Driver {
 public:
  Driver(session::GameSession& game, const content::LevelData& level, const RunSettings& settings, LevelResult& result)
      : game_(game), level_(level), settings_(settings), result_(result) {}

  // Runs until the level is decided. Returns with the result filled in.
  void run() {
    game_.setBeforeFrame([this] { holdStick(); });
    game_.start(static_cast<float>(settings_.dt));
    if (!enterLevel()) return;
    while (!done_) {
      game_.frame(static_cast<float>(settings_.dt));
      ++frames_;
      afterFrame();
    }
  }

 private:
  enum class Phase { Entering, Walking, Finishing };

  double levelTime() const { return game_.engine().now() - levelStart_; }

  // From the menu, as the level buttons do; the buttons beyond the unlocked level are
  // locked, so the bot calls the operation itself.
  bool enterLevel() {
    for (int i = 0; i * settings_.dt < kEnterLimit; ++i) {
      if (kv::Behaviour* menu = liveInstance("UIManager"); menu && menu->object().activeInHierarchy()) {
        std::string why;
        if (!callOperation(menu, "PlayLevel", kv::FieldValue{std::int64_t{level_.number}}, why)) {
          return lose(Outcome::NoLevel, "UIManager.PlayLevel: " + why);
        }
        levelStart_ = game_.engine().now();
        return true;
      }
      game_.frame(static_cast<float>(settings_.dt));
    }
    return lose(Outcome::NoLevel, "the menu never came up");
  }

  bool lose(Outcome outcome, std::string detail) {
    result_.outcome = outcome;
    result_.detail = std::move(detail);
    result_.playSeconds = levelTime();
    result_.frames = frames_;
    done_ = true;
    return false;
  }

  void holdStick() {
    Stick stick;
    if (phase_ == Phase::Walking) stick = steerNow();
    engine::World& world = game_.engine().world();
    for (kv::ObjectId id : world.objectsWith(kv::ComponentKind::Joystick)) {
      if (world.get(id)) kv::Joystick(kv::Object(id)).setValues(stick.horizontal, stick.vertical);
    }
  }

  // The push that brings the character to where the route is at the end of the coming frame.
  Stick steerNow() {
    const PlayView view = PlayView::look(level_.number);
    const kv::Camera camera = kv::Camera::main();
    if (!view.player || !camera) return {};
    const double frameEnd = levelTime() + settings_.dt * game_.engine().timeScale();
    const kv::Vec3 target = origin_ + route_.positionAt(frameEnd);
    return steer({flat(target - view.player.position()), camera.forward(), camera.right(), velocity_,
                  static_cast<float>(settings_.dt * game_.engine().timeScale())});
  }

  void afterFrame() {
    const PlayView view = PlayView::look(level_.number);
    if (view.gameOver.activeInHierarchy()) {
      const kv::Vec3 at = view.player.position() - origin_;
      const std::optional<content::Cell> cell = content::cellAt(level_.grid, at);
      lose(Outcome::Died, "died at " + (cell ? "cell " + cellText(*cell) : std::string("no cell")) + " after " +
                              seconds(levelTime()) + (phase_ == Phase::Finishing ? " (past the goal)" : ""));
      return;
    }
    switch (phase_) {
      case Phase::Entering: return takeControl(view);
      case Phase::Walking: return walk(view);
      case Phase::Finishing: return finish(view);
    }
  }

  void takeControl(const PlayView& view) {
    if (!view.playable()) {
      if (levelTime() > kEnterLimit) lose(Outcome::NoLevel, "the level never became playable");
      return;
    }
    origin_ = view.container.position();
    velocity_ = static_cast<float>(numberField(view.movement, "Velocity"));
    result_.controlFrom = levelTime();
    result_.bladeSpeed = hasBlades(level_) ? static_cast<float>(classNumber("rotateBlade", "speed")) : 0;
    PlanRequest request{velocity_, result_.bladeSpeed, result_.controlFrom, kCoinsCounted};
    const Plan plan = planRoute(level_, request);
    result_.checkSeconds = plan.checkSeconds;
    result_.timeBound = settings_.timeLimit > 0 ? settings_.timeLimit : timeBoundFor(plan.checkSeconds, result_.controlFrom);
    if (settings_.route) {
      route_ = *settings_.route;
    } else if (!plan.found) {
      lose(Outcome::NoRoute, plan.failure);
      return;
    } else {
      route_ = plan.route;
    }
    result_.routeSeconds = route_.seconds();
    if (settings_.trace) {
      *settings_.trace << "level " << level_.number << ": stick from " << seconds(result_.controlFrom) << ", velocity "
                       << velocity_ << ", blade speed " << result_.bladeSpeed << ", "
                       << (settings_.route ? "the caller's route" : plan.checkersOwn ? "the check's route" : "replanned from the check's coin order")
                       << (plan.calm ? " (calm)" : "") << ", " << route_.stops().size() << " stops, goal at "
                       << seconds(route_.seconds()) << "\n";
    }
    phase_ = Phase::Walking;
  }

  void walk(const PlayView& view) {
    const double now = levelTime();
    const kv::Vec3 planned = origin_ + route_.positionAt(now);
    result_.worstDrift = std::max(result_.worstDrift, static_cast<double>(kv::length(flat(view.player.position() - planned))));
    traceStops(view, now);
    if (view.checkpoint() != level_.number) {
      result_.playSeconds = now;
      result_.frames = frames_;
      result_.coinsLeft = view.coinsLeft();
      finishAt_ = now + kStarsShownAfter;
      phase_ = Phase::Finishing;
      return;
    }
    if (now > result_.timeBound) lose(Outcome::TimedOut, "not at the goal after " + seconds(now));
  }

  void traceStops(const PlayView& view, double now) {
    if (!settings_.trace) return;
    const std::size_t at = route_.stopAt(now);
    if (at == tracedStop_) return;
    tracedStop_ = at;
    const Stop& left = route_.stops()[at - 1];
    const kv::Vec3 offset = flat(view.player.position() - origin_ - left.at);
    *settings_.trace << "  " << seconds(now) << "  left " << cellText(left.cell) << " (planned " << seconds(left.depart)
                     << "), " << kv::length(offset) << " units off its centre\n";
  }

  void finish(const PlayView& view) {
    if (levelTime() < finishAt_) return;
    result_.stars = view.starsShown();
    result_.outcome = view.victory.activeInHierarchy() ? Outcome::Won : Outcome::TimedOut;
    if (result_.outcome != Outcome::Won) result_.detail = "the goal was reached but no victory panel came";
    done_ = true;
  }

  session::GameSession& game_;
  const content::LevelData& level_;
  const RunSettings& settings_;
  LevelResult& result_;
  Phase phase_ = Phase::Entering;
  TimedRoute route_;
  kv::Vec3 origin_;
  float velocity_ = 0;
  double levelStart_ = 0;
  double finishAt_ = 0;
  std::uint64_t frames_ = 0;
  std::size_t tracedStop_ = 0;
  bool done_ = false;
};

}  // namespace

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Died: return "died";
    case Outcome::TimedOut: return "timed out";
    case Outcome::NoRoute: return "no route";
    case Outcome::NoLevel: return "no level";
  }
  return "?";
}

double timeBoundFor(double checkSeconds, double controlFrom) { return controlFrom + 1.25 * checkSeconds + 5.0; }

LevelResult playLevel(const content::LevelData& level, const RunSettings& settings) {
  const auto wallStart = std::chrono::steady_clock::now();
  LevelResult result;
  result.level = level.number;
  result.name = level.name;
  {
    session::GameSession game(session::Options{});
    game.scripted()->online = false;
    Driver(game, level, settings, result).run();
    game.quit();
  }
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

}  // namespace bot
