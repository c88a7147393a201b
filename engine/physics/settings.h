// Tuning of a physics world. The defaults suit a world measured in metres.
#pragma once
#include <functional>
#include <string_view>

#include "engine/physics/shapes.h"

namespace engine::physics {

using PhysicsLog = std::function<void(std::string_view line)>;

struct Settings {
  // Gap a character keeps from what stops it, so the next sweep does not start in contact.
  float skinWidth = 0.005f;
  // A character touches a solid body closer than this; must be above `skinWidth`.
  float contactMargin = 0.02f;
  // How far below its feet a character looks for ground after every move.
  float groundProbe = 0.05f;
  // Ground is a surface whose normal has at least this upward part (0.7: slopes up to ~45°).
  float minGroundNormalY = 0.7f;
  // Rigid bodies only: characters fall by the displacements the game gives them.
  Vec3 gravity{0, -9.81f, 0};
  float angularDamping = 0.05f;
  // Longest rigid-body step; a longer frame is simulated as this, so a hitch cannot blow it up.
  float maxStepSeconds = 1.0f / 20.0f;
  // One line per failed call (an unknown handle, a shape that cannot be built). Empty: stderr.
  PhysicsLog log;
};

}  // namespace engine::physics
