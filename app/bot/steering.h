// Turning a wanted step on the floor into joystick values, the way the character reads them:
// the stick taken relative to the camera's flattened forward and right, walking only when it
// is pushed beyond the dead zone, at Velocity units per second at full deflection.
#pragma once
#include "platform/math.h"

namespace bot {

struct Stick {
  float horizontal = 0;
  float vertical = 0;
  constexpr bool operator==(const Stick&) const = default;
};

// The squared deflection at or under which the character stands still.
inline constexpr float kDeadZone = 0.1f;

struct SteerInput {
  kv::Vec3 step;           // the wanted move in this frame, world units (its height is ignored)
  kv::Vec3 cameraForward;  // the main camera's, as the character will read it this frame
  kv::Vec3 cameraRight;
  float velocity = 0;  // units per second at full deflection
  float dt = 0;        // game seconds of the coming frame
};

// The deflection that makes the character walk `step` in this frame, or as far toward it as a
// fully pushed stick goes. A step too short to clear the dead zone gives a released stick:
// the character waits a frame and makes it up in the next.
Stick steer(const SteerInput& in);

}  // namespace bot
