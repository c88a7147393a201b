// What the engine needs of a physics implementation. The Bullet one lives in
// engine/physics; with none installed, character movers move freely and nothing touches.
#pragma once
#include <vector>

#include "engine/core/world.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

struct ContactEvent {
  enum class Kind : std::uint8_t { Solid, Volume } kind = Kind::Solid;
  kv::ObjectId a{};  // Solid: the character; Volume: the trigger volume
  kv::ObjectId b{};  // the other object
};

class PhysicsBackend : public ComponentObserver {
 public:
  // Collide-and-slide the character's capsule; sets its position, grounded flag and velocity.
  virtual void moveCharacter(kv::ObjectId id, kv::Vec3 displacement, float dt) = 0;
  // Sync moved colliders, step rigid bodies, gather the contacts that began.
  virtual void step(float dt, std::vector<ContactEvent>& events) = 0;
  virtual void enabledChanged(kv::ObjectId id, kv::ComponentKind kind) = 0;
  virtual void shapeChanged(kv::ObjectId id, kv::ComponentKind kind) = 0;
  virtual void addTorque(kv::ObjectId id, kv::Vec3 torque) = 0;
};

}  // namespace engine
