/*
 * Each frame turns the two input axes into torque, horizontal about x and vertical about z, scaled
 * by Speed and the frame's time.
 */
#include "player/PlayerController.h"

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/time.h"

void PlayerController::describe(kv::ClassBuilder<PlayerController>& c) { c.field("Speed", &PlayerController::Speed); }

void PlayerController::onFrame() {
  const float h = kv::input::axis("Horizontal");
  const float v = kv::input::axis("Vertical");
  const float dt = kv::time::delta();
  object().get<kv::RigidBody>().addTorque(kv::Vec3{h * Speed * dt, 0, v * Speed * dt});
}
