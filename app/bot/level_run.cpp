/*
 * Plays levels in a real game session by pushing the joysticks along a planned route, and reports
 * how each ended. The frame hook sets the stick before a frame, the session runs it, and
 * afterFrame reads the outcome and moves the phase from Entering through Walking to Finishing. The
 * route is in level seconds counted from entry and in positions relative to the level container,
 * so levelStart_ and origin_ tie it to the running game. playLevels keeps one session for
 * consecutive levels as long as they are won.
 */
#include "app/bot/level_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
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

// Entered from the menu, a level counts its coins one second after it starts (a little later
// is safe); entered by Continue, at once.
constexpr double kCoinsCountedFromMenu = 1.0 + 0.15;
// The victory panel shows its stars one a second after the goal: all three are out by then.
constexpr double kStarsShownAfter = 4.0;
// A menu that never comes up, or a level that never becomes playable, is given up after this.
constexpr double kEnterLimit = 20.0;

using Clock = std::chrono::steady_clock;

// Steering and drift compare ground positions, so the character's height must not count as
// distance from the route.
kv::Vec3 flat(kv::Vec3 v) { return {v.x, 0, v.z}; }

std::string cellText(content::Cell c) { return "(" + std::to_string(c.column) + "," + std::to_string(c.row) + ")"; }

std::string secondsText(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

bool hasBlades(const content::LevelData& level) {
  return std::any_of(level.entities.begin(), level.entities.end(),
                     [](const content::LevelEntity& e) { return e.kind == content::EntityKind::Blade; });
}

// One game, one level after another.
class Driver {
 public:
  // The hook captures this, so the driver has to stay alive and in place while the session runs
  // frames. It is installed before the game starts, and so runs during the menu too, where it
  // holds a neutral stick.
  Driver(session::GameSession& game, const RunSettings& settings) : game_(game), settings_(settings) {
    game_.setBeforeFrame([this] { holdStick(); });
  }

  // The game started and the level entered from its menu; false when that failed.
  bool enterFromMenu(const content::LevelData& level) {
    begin(level, Entry::FromMenu);
    game_.start(static_cast<float>(settings_.dt));
    // The limit counts simulated time, not wall time: with dt 0.05 the loop makes at most 400
    // passes. The menu is tested before each frame, so one already active after start costs none.
    for (int i = 0; i * settings_.dt < kEnterLimit; ++i) {
      // The level buttons beyond the unlocked level are locked, so the bot calls the
      // operation the buttons call.
      if (kv::Behaviour* menu = liveInstance("UIManager"); menu && menu->object().activeInHierarchy()) {
        std::string why;
        if (!callOperation(menu, "PlayLevel", kv::FieldValue{std::int64_t{level.number}}, why)) {
          return lose(Outcome::NoLevel, "UIManager.PlayLevel: " + why);
        }
        // Level time starts at the call itself, before the next frame, so the planned times
        // include the wait until the character can be moved.
        levelStart_ = game_.engine().now();
        return true;
      }
      game_.frame(static_cast<float>(settings_.dt));
    }
    return lose(Outcome::NoLevel, "the menu never came up");
  }

  // The next level entered from the victory panel of the one just won.
  bool enterByContinue(const content::LevelData& level) {
    begin(level, Entry::Continued);
    std::string why;
    const kv::Behaviour* manager = liveInstance("GameManager");
    // The HUD is reached through the GameManager's canvas. A missing link at any step ends as a
    // null behaviour, which callOperation turns into the reason for the loss.
    if (!callOperation(behaviourOn(objectField(manager, "MainCanvas"), "GUIevents"), "Continue", {}, why)) {
      return lose(Outcome::NoLevel, "GUIevents.Continue: " + why);
    }
    levelStart_ = game_.engine().now();
    return true;
  }

  // Frames until the level is decided.
  LevelResult play() {
    // Needs a successful entry first. Each pass runs one whole frame before judging it, so a level
    // decided by that frame is counted with it.
    while (!done_) {
      game_.frame(static_cast<float>(settings_.dt));
      ++frames_;
      afterFrame();
    }
    return result_;
  }

  LevelResult result() const { return result_; }

 private:
  enum class Phase { Entering, Walking, Finishing };

  // Clears what the previous level left, since one driver plays several. The phase must go back to
  // Entering, which keeps the stick neutral until a new route exists. origin_ and velocity_ are
  // not reset here; takeControl sets them before steering uses them.
  void begin(const content::LevelData& level, Entry entry) {
    level_ = &level;
    result_ = LevelResult{};
    result_.level = level.number;
    result_.name = level.name;
    result_.entry = entry;
    phase_ = Phase::Entering;
    route_ = TimedRoute();
    player_ = kv::Object();
    frames_ = 0;
    tracedStop_ = 0;
    levelStart_.reset();
    done_ = false;
    wallStart_ = Clock::now();
  }

  // Level seconds: game time since the level was entered (0 until then).
  double levelTime() const { return levelStart_ ? game_.engine().now() - *levelStart_ : 0; }

  // Ends the level with what has been measured so far. It returns false so the entry functions can
  // return it directly.
  bool lose(Outcome outcome, std::string detail) {
    result_.outcome = outcome;
    result_.detail = std::move(detail);
    result_.playSeconds = levelTime();
    result_.frames = frames_;
    result_.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart_).count();
    done_ = true;
    return false;
  }

  // Outside Walking the stick is written as zero, not left alone, so no push from an earlier phase
  // lingers. Every joystick object in the world gets the same values.
  void holdStick() {
    const Stick stick = phase_ == Phase::Walking ? steerNow() : Stick{};
    engine::World& world = game_.engine().world();
    for (kv::ObjectId id : world.objectsWith(kv::ComponentKind::Joystick)) {
      if (world.get(id)) kv::Joystick(kv::Object(id)).setValues(stick.horizontal, stick.vertical);
    }
  }

  // The push that brings the character to where the route is at the end of the coming frame.
  Stick steerNow() const {
    const kv::Camera camera = kv::Camera::main();
    // Without a character or a main camera there is nothing to steer by, so the stick stays
    // neutral for that frame.
    if (!player_ || !camera) return {};
    // Scaled by the game's time scale, because level time moves at that rate. At scale 1 and dt
    // 0.02, a frame starting at 3.00 s aims for the route's position at 3.02 s; at scale 0 it aims
    // for the present one.
    const double frameDt = settings_.dt * game_.engine().timeScale();
    const kv::Vec3 target = origin_ + route_.positionAt(levelTime() + frameDt);
    return steer({flat(target - player_.position()), camera.forward(), camera.right(), velocity_, static_cast<float>(frameDt)});
  }

  void afterFrame() {
    const PlayView view = PlayView::look(level_->number);
    // The character is looked up again after every frame, and the next stick is worked out from
    // this reference.
    player_ = view.player;
    // Tested before the phase, so a death while waiting for the stars still loses a level whose
    // goal was reached.
    if (view.gameOver.activeInHierarchy()) {
      const std::optional<content::Cell> cell = content::cellAt(level_->grid, view.player.position() - origin_);
      lose(Outcome::Died, "died at " + (cell ? "cell " + cellText(*cell) : std::string("no cell")) + " after " +
                              secondsText(levelTime()) + (phase_ == Phase::Finishing ? ", past the goal" : ""));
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
    // The plan needs values from the running level, so they are read at the first playable frame.
    // Route positions are relative to this container; without the offset, steering and drift would
    // compare different coordinates.
    origin_ = view.container.position();
    velocity_ = static_cast<float>(numberField(view.movement, "Velocity"));
    result_.controlFrom = levelTime();
    // A level without blades is planned with speed 0, whatever the class-wide value holds.
    result_.bladeSpeed = hasBlades(*level_) ? static_cast<float>(classNumber("rotateBlade", "speed")) : 0;
    // On entry from the menu the planner is told that coins count from 1.15 s, after Continue from
    // 0.
    const double coinsCounted = result_.entry == Entry::FromMenu ? kCoinsCountedFromMenu : 0;
    // Planning runs even when the caller brings a route, because the default time limit comes from
    // the plan's checkSeconds.
    const Plan plan = planRoute(*level_, {velocity_, result_.bladeSpeed, result_.controlFrom, coinsCounted});
    result_.checkSeconds = plan.checkSeconds;
    result_.timeBound = settings_.timeLimit > 0 ? settings_.timeLimit : timeBoundFor(plan.checkSeconds, result_.controlFrom);
    // The caller's route wins over the planned one and is used even if planning failed. NoRoute is
    // reported when neither exists.
    if (settings_.route) {
      route_ = *settings_.route;
    } else if (plan.found) {
      route_ = plan.route;
    } else {
      lose(Outcome::NoRoute, plan.failure);
      return;
    }
    result_.routeSeconds = route_.seconds();
    if (settings_.trace) {
      const char* which = settings_.route    ? "the caller's route"
                          : plan.checkersOwn ? "the check's route"
                                             : "replanned in the check's coin order";
      *settings_.trace << "level " << level_->number << ": stick from " << secondsText(result_.controlFrom) << ", velocity "
                       << velocity_ << ", blade speed " << result_.bladeSpeed << ", " << which << (plan.calm ? " (calm)" : "")
                       << ", " << route_.stops().size() << " stops, goal at " << secondsText(route_.seconds()) << "\n";
    }
    // Set last, once origin, velocity and route are in place, because the hook starts steering as
    // soon as it sees this phase.
    phase_ = Phase::Walking;
  }

  void walk(const PlayView& view) {
    const double now = levelTime();
    // The caller's hook runs once for each walking frame, before the goal and the time limit are
    // tested, so it also sees the deciding frame.
    if (settings_.afterFrame) settings_.afterFrame({level_->number, result_.entry, now});
    const double drift = kv::length(flat(view.player.position() - origin_ - route_.positionAt(now)));
    result_.worstDrift = std::max(result_.worstDrift, drift);
    traceStop(now, drift);
    // A checkpoint that no longer equals this level's number is taken as the goal reached. It is
    // tested before the time limit, so reaching the goal in a late frame still counts.
    if (view.checkpoint() != level_->number) {
      // Play time, frames and coins are fixed here, so the wait for the stars does not add to
      // them. A goal at 31.2 s is finished at 35.2 s but reported as 31.2.
      result_.playSeconds = now;
      result_.frames = frames_;
      result_.coinsLeft = view.coinsLeft();
      finishAt_ = now + kStarsShownAfter;
      phase_ = Phase::Finishing;
      return;
    }
    if (now > result_.timeBound) lose(Outcome::TimedOut, "not at the goal after " + secondsText(now));
  }

  // A line for every stop the route comes to: when it was due, and how far off the character is.
  void traceStop(double now, double drift) {
    if (!settings_.trace) return;
    const std::vector<Stop>& stops = route_.stops();
    // One frame can pass several stops, so the loop catches up with all that are due. tracedStop_
    // is the last stop handled; it starts at 0, so the route's first stop gets no line.
    while (tracedStop_ + 1 < stops.size() && stops[tracedStop_ + 1].arrive <= now) {
      const Stop& s = stops[++tracedStop_];
      *settings_.trace << "  " << secondsText(now) << "  at " << cellText(s.cell) << ", due " << secondsText(s.arrive)
                       << ", leaving " << secondsText(s.depart) << ", " << drift << " units off the route\n";
    }
  }

  void finish(const PlayView& view) {
    if (levelTime() < finishAt_) return;
    // Stars are read after the wait, since an earlier look could count too few.
    result_.stars = view.starsShown();
    result_.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart_).count();
    // Reaching the goal is not enough for a win: the victory panel must be active at the end of
    // the wait.
    if (view.victory.activeInHierarchy()) {
      result_.outcome = Outcome::Won;
    } else {
      result_.outcome = Outcome::TimedOut;
      result_.detail = "the goal was reached but no victory panel came";
    }
    done_ = true;
  }

  session::GameSession& game_;
  // Held by reference, so the caller's settings must outlive the driver.
  const RunSettings& settings_;
  const content::LevelData* level_ = nullptr;
  LevelResult result_;
  Phase phase_ = Phase::Entering;
  TimedRoute route_;
  kv::Object player_;
  kv::Vec3 origin_;
  float velocity_ = 0;
  // Empty until the level is entered, which makes levelTime give 0 for a failure in the menu.
  std::optional<double> levelStart_;
  double finishAt_ = 0;
  std::uint64_t frames_ = 0;
  std::size_t tracedStop_ = 0;
  bool done_ = false;
  Clock::time_point wallStart_;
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

// Allows a quarter more than the checked time plus five seconds, counted from when control begins:
// control at 2 s and a 40 s check give 2 + 50 + 5 = 57 s.
double timeBoundFor(double checkSeconds, double controlFrom) { return controlFrom + 1.25 * checkSeconds + 5.0; }

LevelResult playLevel(const content::LevelData& level, const RunSettings& settings) {
  return playLevels({&level}, settings).front();
}

// Gives one result per level, in the order asked for. Levels 3, 4 and 7 take two sessions: 4
// follows 3 by Continue if 3 was won, and 7 starts from a new menu because its number does not
// follow.
std::vector<LevelResult> playLevels(const std::vector<const content::LevelData*>& levels, const RunSettings& settings,
                                    const std::function<void(const LevelResult&)>& onResult) {
  std::vector<LevelResult> results;
  std::size_t next = 0;
  while (next < levels.size()) {
    session::GameSession game(session::Options{});
    game.scripted()->online = false;
    // Declared after the game, so it is destroyed first, and the session outlives the driver that
    // refers to it.
    Driver driver(game, settings);
    bool entered = driver.enterFromMenu(*levels[next]);
    for (;;) {
      // A failed entry has already filled in its result, so it is recorded without running a
      // frame.
      results.push_back(entered ? driver.play() : driver.result());
      if (onResult) onResult(results.back());
      const bool won = results.back().outcome == Outcome::Won;
      // Advanced before the test, so a lost level is not tried again and the outer loop goes on
      // with the next one in a fresh session.
      ++next;
      if (!won || next >= levels.size() || levels[next]->number != levels[next - 1]->number + 1) break;
      entered = driver.enterByContinue(*levels[next]);
    }
    game.quit();
  }
  return results;
}

}  // namespace bot
