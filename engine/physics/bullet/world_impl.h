// Inside the physics world: the Bullet world, the records, and the buffers each step reuses.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/dynamics_world.h"
#include "engine/physics/bullet/entity.h"
#include "engine/physics/bullet/filter_groups.h"
#include "engine/physics/bullet/slot_pool.h"
#include "engine/physics/world.h"

namespace engine::physics {

// A solid body near a character's capsule, and how far away it is.
struct Nearby {
  Entity* entity = nullptr;
  btScalar distance = 0;
  btVector3 normal{0, 0, 0};  // out of the body, toward the capsule
};

// A trigger and something inside it, keyed by both serials.
struct Overlap {
  std::uint64_t key = 0;
  UserId triggerUserId = kNoUser;
  UserId otherUserId = kNoUser;
  bool operator<(const Overlap& o) const { return key < o.key; }
};

struct SlideResult {
  btVector3 centre{0, 0, 0};
  bool stoppedByGround = false;  // a downward part of the move met a surface facing up
};

struct SweepHit {
  Entity* entity = nullptr;  // null: nothing in the way
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
};

struct World::Impl final : BoundsRefresher {
  static constexpr std::size_t kReserved = 64;  // events, touches and overlaps of a busy frame

  explicit Impl(Settings settings);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void fail(std::string_view line) const;

  // membership in the Bullet world; leaving it forgets every touch and overlap
  void insert(Entity& e);
  void extract(Entity& e);
  void forget(std::uint32_t serial);
  void refreshBounds(Entity& e);
  // What travels gets its bounds refreshed every step, moved or not: Bullet would otherwise
  // shift a resting spike into its tree of fixed things and back, allocating each time.
  void refreshMovingBounds() override;
  // A moving collider's bounds hold it however it turns, so a blade or a coin spinning in place
  // keeps the same bounds for good and costs nothing to track.
  void setMoverBounds(ColliderRecord& c);
  void startTranslating(ColliderRecord& c);
  // Moving colliders set this frame; their bounds are refreshed by the step, or by the first
  // query that comes before it.
  void markStale(ColliderRecord& c);
  void unmarkStale(ColliderRecord& c);
  void flushBounds();

  // colliders (colliders.cpp)
  ColliderId addCollider(UserId userId, const Shape& shape, const Pose& pose, bool trigger, bool moving, bool enabled,
                         std::uint32_t order);
  void setColliderPose(ColliderRecord& c, const Pose& pose);
  bool setColliderShape(ColliderRecord& c, const Shape& shape);
  void setColliderEnabled(ColliderRecord& c, bool enabled);
  void removeCollider(ColliderRecord& c);

  // rigid bodies (rigid_bodies.cpp)
  BodyId addBody(UserId userId, const Shape& shape, float mass, const Pose& pose);
  void setBodyMass(BodyRecord& b, float mass);
  void removeBody(BodyRecord& b);
  void stepBodies(float dt);

  // characters (character_mover.cpp)
  CharacterId addCharacter(UserId userId, float radius, float height, Vec3 centre, Vec3 position);
  void move(CharacterRecord& c, Vec3 displacement, float dt);
  SlideResult slide(CharacterRecord& c, btVector3 centre, const btVector3& wanted);
  SweepHit sweep(const CharacterRecord& c, const btVector3& from, const btVector3& delta) const;
  bool groundBelow(const CharacterRecord& c, const btVector3& centre) const;
  void place(CharacterRecord& c, const btVector3& centre);
  void updateMembership(CharacterRecord& c);
  bool setCharacterShape(CharacterRecord& c, const Shape& capsule);
  void removeCharacter(CharacterRecord& c);

  // contacts (contacts.cpp)
  void gatherNearby(const CharacterRecord& c, const btVector3& centre);
  void pushOut(CharacterRecord& c);
  void gatherTouches(CharacterRecord& c);
  void gatherTriggerEntries();

  const StepEvents& step(float dt);
  std::optional<RayHit> raycast(Vec3 from, Vec3 to, bool ignoreTriggers, UserId ignoreUserId);

  Settings settings;

  // Bullet's own pools keep room for 4096 contact manifolds and as many collision algorithms
  // (3.6 MB of manifolds alone, zeroed at every start). A character touches a few pieces at a
  // time; past these, Bullet takes them from the heap as it does when its pools run out.
  static btDefaultCollisionConstructionInfo pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration configuration{pools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration, *this};

  SlotPool<ColliderRecord> colliders;
  SlotPool<CharacterRecord> characters;
  SlotPool<BodyRecord> bodies;
  std::uint32_t nextSerial = 1;
  std::uint64_t stepCount = 0;
  int dynamicBodiesInWorld = 0;

  StepEvents events;
  std::vector<Overlap> overlaps;      // trigger overlaps at the last step, sorted
  std::vector<Overlap> nextOverlaps;  // scratch for the step being gathered
  std::vector<Nearby> nearby;         // scratch for the character being resolved
  std::vector<ColliderRecord*> staleBounds;
  std::vector<ColliderRecord*> translating;  // enabled moving colliders that have travelled
};

}  // namespace engine::physics
