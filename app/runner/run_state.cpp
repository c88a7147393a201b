#include <algorithm>

#include "app/runner/commands.h"
#include "platform/input.h"

namespace scenario {

namespace {
constexpr std::string_view kRunBegins = "karvelo-run: a new application run";
}

Verdict RunState::needStarted() const {
  return started ? Verdict::pass() : Verdict::reason("the game has not started (start it first)");
}

void RunState::applyStick() {
  if (!stickHeld || !started) return;
  engine::World& world = session.engine().world();
  for (kv::ObjectId id : world.objectsWith(kv::ComponentKind::Joystick))
    if (world.get(id)) kv::Joystick(kv::Object(id)).setValues(stickX, stickY);
}

void RunState::runFrames(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    session.frame(static_cast<float>(dt));
    if (afterFrame) afterFrame();
  }
}

void RunState::markRunStart() {
  engine::LogBook& log = session.log();
  // The log keeps no line that says the last one again: without a line between them, a new
  // run's first line would vanish into the line the previous run ended with.
  if (!log.lines().empty()) log.add(kRunBegins);
  logStart = log.lines().size();
  adsAtStart = session.ads().requests();
}

int RunState::adShowsSinceStart(engine::AdKind kind) const {
  return session.ads().requests().shows(kind) - adsAtStart.shows(kind);
}

void RunState::noteKey(std::string_view key) {
  if (std::find(keysSeen.begin(), keysSeen.end(), key) == keysSeen.end()) keysSeen.emplace_back(key);
}

}  // namespace scenario
