// The engine's physics on the Bullet world: colliders, character movers and rigid bodies of
// the scene mirrored into engine/physics, moved objects synced before every step, and the
// contacts that began handed back as scene objects.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/physics_backend.h"
#include "engine/physics/world.h"

namespace engine {

class BulletBackend : public PhysicsBackend {
 public:
  explicit BulletBackend(World& world, physics::Settings settings = {});

  // ComponentObserver
  void componentAdded(kv::ObjectId id, kv::ComponentKind kind) override;
  void componentRemoved(kv::ObjectId id, kv::ComponentKind kind, Component& c) override;
  void activeChanged(kv::ObjectId id, bool active) override;
  // PhysicsBackend
  void moveCharacter(kv::ObjectId id, kv::Vec3 displacement, float dt) override;
  void step(float dt, std::vector<ContactEvent>& events) override;
  void enabledChanged(kv::ObjectId id, kv::ComponentKind kind) override;
  void shapeChanged(kv::ObjectId id, kv::ComponentKind kind) override;
  void addTorque(kv::ObjectId id, kv::Vec3 torque) override;

  physics::World& physicsWorld() { return phys_; }
  kv::ObjectId objectOf(physics::UserId user) const;
  physics::UserId userOf(kv::ObjectId id);

 private:
  // `known`: the object's world transform when the caller has it already
  void addCollider(kv::ObjectId id, bool moving, const WorldTransform* known = nullptr);
  void registerPending();
  void removeCollider(kv::ObjectId id, ColliderComponent& c);
  bool deferred(kv::ObjectId id) const;  // noted at a step while switched off, not made yet
  void makeDeferred(kv::ObjectId id);
  void syncObject(kv::ObjectId id);
  void syncCollider(kv::ObjectId id, ColliderComponent& c);
  void syncSubtree(kv::ObjectId id);
  void refreshEnabled(kv::ObjectId id);
  physics::Shape colliderShape(kv::ObjectId id, const ColliderComponent& c) const;
  static physics::Shape colliderShape(kv::Vec3 worldScale, const ColliderComponent& c);
  physics::Pose poseOf(kv::ObjectId id) const;
  bool hasMover(kv::ObjectId id);

  World& world_;
  physics::World phys_;
  std::vector<std::uint32_t> generations_;  // of the object behind each user id (its slot)
  struct ColliderInfo {
    bool moving = false;
    std::uint64_t addedStep = 0;
    kv::Vec3 scale{1, 1, 1};
    physics::Pose pose{};  // as last handed to the physics
    bool deferred = false;  // not made yet: its object was switched off at its first step
    std::uint32_t order = 0;       // its place in creation order, while deferred
    std::uint32_t generation = 0;  // of the object it was noted for
  };
  std::vector<ColliderInfo> colliderInfo_;  // by slot
  std::vector<kv::ObjectId> moved_;
  std::vector<kv::ObjectId> pending_;  // colliders added since the last step
  std::vector<kv::ObjectId> stack_;
  std::vector<std::uint64_t> syncedAt_;  // by slot: the step in which it was last synced
  std::uint64_t steps_ = 0;
};

}  // namespace engine
