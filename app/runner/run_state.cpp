#include <algorithm>

#include "app/runner/commands.h"
#include "platform/input.h"

namespace scenario {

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

void RunState::noteKey(std::string_view key) {
  if (std::find(keysSeen.begin(), keysSeen.end(), key) == keysSeen.end()) keysSeen.emplace_back(key);
}

}  // namespace scenario
