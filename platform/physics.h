// Physics: colliders, trigger volumes, the character mover and rigid bodies.
// Contacts are gathered during the physics step and delivered to behaviours after it
// (onSolidContact, onVolumeEntered). Disabled colliders take part in nothing.
#pragma once
#include "platform/scene.h"

namespace kv {

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule };

class Collider {
 public:
  static constexpr ComponentKind kind = ComponentKind::Collider;
  Collider() = default;
  explicit Collider(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  bool enabled() const;
  void setEnabled(bool enabled) const;
  bool isTrigger() const;
  // scene building
  void setBox(Vec3 size, Vec3 center = {}, bool trigger = false) const;
  void setSphere(float radius, Vec3 center = {}, bool trigger = false) const;
  void setCapsule(float radius, float height, Vec3 center = {}, bool trigger = false) const;  // along y
 private:
  Object obj_;
};

// A capsule that moves by displacements, sliding along what it hits (the character controller).
class CharacterMover {
 public:
  static constexpr ComponentKind kind = ComponentKind::CharacterMover;
  CharacterMover() = default;
  explicit CharacterMover(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  void move(Vec3 displacement) const;  // collide and slide; updates the object's position
  bool isGrounded() const;             // from the most recent move
  Vec3 velocity() const;               // of the most recent move, units per second
  bool enabled() const;
  void setEnabled(bool enabled) const;                                // a disabled mover neither moves nor collides
  void setShape(float radius, float height, Vec3 center = {}) const;  // scene building
 private:
  Object obj_;
};

class RigidBody {
 public:
  static constexpr ComponentKind kind = ComponentKind::RigidBody;
  RigidBody() = default;
  explicit RigidBody(Object o) : obj_(o) {}
  explicit operator bool() const;
  void addTorque(Vec3 torque) const;
  Vec3 angularVelocity() const;
  void setMass(float mass) const;

 private:
  Object obj_;
};

}  // namespace kv
