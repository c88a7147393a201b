/*
 * Moves the character each frame in two separate steps, one from the joystick and one downward.
 * The handles fetched in onBegin serve both. InputMagnitude reads the stick and calls
 * PlayerMoveAndRotation when the push is strong enough; the light power-up holds back this part
 * while the fall goes on.
 */
#include "player/MovementPlayer.h"

#include "platform/time.h"
#include "play/GameManager.h"
#include "play/HudLayout.h"

namespace {
// Height is dropped before normalizing, so a camera tilted downward still gives a full-length
// direction along the ground.
kv::Vec3 flattened(kv::Vec3 v) { return kv::normalized(kv::Vec3{v.x, 0, v.z}); }
}  // namespace

void MovementPlayer::describe(kv::ClassBuilder<MovementPlayer>& c) {
  c.field("Velocity", &MovementPlayer::Velocity)
      .field("InputX", &MovementPlayer::InputX)
      .field("InputZ", &MovementPlayer::InputZ)
      .field("desiredMoveDirection", &MovementPlayer::desiredMoveDirection)
      .field("blockRotationPlayer", &MovementPlayer::blockRotationPlayer)
      .field("desiredRotationSpeed", &MovementPlayer::desiredRotationSpeed)
      .field("anim", &MovementPlayer::anim)
      .field("Speed", &MovementPlayer::Speed)
      .field("allowPlayerRotation", &MovementPlayer::allowPlayerRotation)
      .field("cam", &MovementPlayer::cam)
      .field("controller", &MovementPlayer::controller)
      .field("isGrounded", &MovementPlayer::isGrounded)
      .field("joy", &MovementPlayer::joy)
      .field("isRanged", &MovementPlayer::isRanged)
      .field("StartAnimTime", &MovementPlayer::StartAnimTime)
      .field("StopAnimTime", &MovementPlayer::StopAnimTime)
      .field("isMoving", &MovementPlayer::isMoving)
      .field("verticalVel", &MovementPlayer::verticalVel)
      .field("moveVector", &MovementPlayer::moveVector)
      .op("InputMagnitude", &MovementPlayer::InputMagnitude)
      .op("PlayerMoveAndRotation", &MovementPlayer::PlayerMoveAndRotation);
}

void MovementPlayer::onBegin() {
  anim = object().get<kv::Animator>();
  cam = kv::Camera::main();
  controller = object().get<kv::CharacterMover>();
  isMoving = true;
  isRanged = true;
  // Without a record joy keeps the value it had.
  if (GameManager* record = GameManager::instance.get())
    joy = hud::viewOf(record->MainCanvas)[hud::Part::Joystick].get<kv::Joystick>();
}

// While the light power-up shows the level the character stands still.
bool MovementPlayer::lightIsOn() const {
  const GameManager* record = GameManager::instance.get();
  // No record or no controller counts as light off, so walking stays possible.
  if (!record) return false;
  const hud::HudController* controls = hud::controllerOn(record->MainCanvas);
  return controls && controls->lightIsOn();
}

void MovementPlayer::onFrame() {
  if (!lightIsOn()) InputMagnitude();
  isGrounded = controller.isGrounded();
  // Per frame, not per second: the fall speed follows the frame rate, as players know it.
  if (!isGrounded) verticalVel -= 1;
  // After five frames off the ground from 0, verticalVel is -5; a frame of 0.02 seconds then moves
  // the character by -0.02.
  moveVector = kv::Vec3{0, verticalVel * 0.2f * kv::time::delta(), 0};
  controller.move(moveVector);
}

void MovementPlayer::InputMagnitude() {
  InputX = joy.horizontal();
  InputZ = joy.vertical();
  // The squared length of the push, compared with the threshold as it is: at 0.1, a push of 0.3
  // gives 0.09 and does not walk, while 0.4 gives 0.16 and does.
  Speed = InputX * InputX + InputZ * InputZ;
  if (Speed > allowPlayerRotation) {
    anim.setFloat("Blend", Speed, StartAnimTime, kv::time::delta());
    PlayerMoveAndRotation();
  } else if (Speed < allowPlayerRotation) {
    anim.setFloat("Blend", Speed, StopAnimTime, kv::time::delta());
  }
}

void MovementPlayer::PlayerMoveAndRotation() {
  InputX = joy.horizontal();
  InputZ = joy.vertical();
  const kv::Vec3 forward = flattened(cam.forward());
  const kv::Vec3 right = flattened(cam.right());
  // Updated even when the test below stops the turn and the step.
  desiredMoveDirection = forward * InputZ + right * InputX;
  if (blockRotationPlayer || !isMoving) return;
  const kv::Object self = object();
  // A fixed share of the remaining turn each frame, so the turn eases out.
  self.setRotation(kv::slerp(self.rotation(), kv::Quat::lookRotation(desiredMoveDirection), desiredRotationSpeed));
  // The direction keeps the length of the push, so half a push walks at half speed: 0.5 with
  // Velocity 4 over 0.02 seconds moves 0.04.
  controller.move(desiredMoveDirection * kv::time::delta() * Velocity);
}

// The vector is used as a direction to face, not as a point in the world. Each call covers only a
// share of the turn.
void MovementPlayer::LookAt(kv::Vec3 pos) {
  const kv::Object self = object();
  self.setRotation(kv::slerp(self.rotation(), kv::Quat::lookRotation(pos), desiredRotationSpeed));
}

// The turn starts from this character's rotation and the result goes to t. The camera's tilt is
// kept, unlike in walking.
void MovementPlayer::RotateToCamera(kv::Object t) {
  desiredMoveDirection = cam.forward();
  t.setRotation(kv::slerp(object().rotation(), kv::Quat::lookRotation(desiredMoveDirection), desiredRotationSpeed));
}
