// Walking: the on-screen joystick, taken relative to the camera, turns and moves the
// character through its character mover, drives the idle-to-walk blend and pulls the
// character down while it is off the ground.
#pragma once
#include <string_view>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/registry.h"

class MovementPlayer : public kv::BehaviourOf<MovementPlayer> {
 public:
  static constexpr std::string_view kClassName = "MovementPlayer";

  float Velocity = 0;
  float InputX = 0;
  float InputZ = 0;
  kv::Vec3 desiredMoveDirection{};
  bool blockRotationPlayer = false;
  float desiredRotationSpeed = 0.1f;
  kv::Animator anim;
  float Speed = 0;
  float allowPlayerRotation = 0.1f;
  kv::Camera cam;
  kv::CharacterMover controller;
  bool isGrounded = false;
  kv::Joystick joy;
  bool isRanged = false;
  float StartAnimTime = 0.3f;
  float StopAnimTime = 0.15f;
  bool isMoving = false;
  float verticalVel = 0;
  kv::Vec3 moveVector{};

  void onBegin() override;
  void onFrame() override;

  void InputMagnitude();
  void PlayerMoveAndRotation();
  void LookAt(kv::Vec3 pos);
  void RotateToCamera(kv::Object t);

  static void describe(kv::ClassBuilder<MovementPlayer>& c);

 private:
  bool lightIsOn() const;
};
