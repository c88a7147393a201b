// Sweeps and rays through Bullet's broadphase, filtered by what each query may hit.
#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics {
namespace {

const Entity* entityOf(const btBroadphaseProxy* proxy) {
  // The qualified name reaches the overload that takes a collision object; unqualified, lookup
  // would stop at this function itself. Bullet keeps the object as the proxy's client pointer.
  return physics::entityOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// What stops a character: solid colliders and rigid bodies, never triggers, other characters or
// the colliders of its own object.
struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback {
  SolidSweep(const CharacterRecord& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(self) {}
  // Replaces Bullet's group and mask test instead of adding to it, so only these conditions decide
  // what a sweep may hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Entity* e = entityOf(proxy);
    return e && e->solid() && e->userId != self.userId;
  }
  const CharacterRecord& self;
};

// Unlike the sweep, a ray may hit characters, and triggers too unless told to skip them.
struct FilteredRay final : btCollisionWorld::ClosestRayResultCallback {
  FilteredRay(const btVector3& from, const btVector3& to, bool ignoreTriggers, UserId ignoreUserId)
      : ClosestRayResultCallback(from, to), ignoreTriggers(ignoreTriggers), ignoreUserId(ignoreUserId) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Entity* e = entityOf(proxy);
    if (!e || e->userId == ignoreUserId) return false;
    return !(ignoreTriggers && e->trigger);
  }
  bool ignoreTriggers;
  UserId ignoreUserId;
};

}  // namespace

// Moves the upright capsule along `delta` without turning it. The fraction is a share of `delta`:
// with a 2 m move, 0.25 means contact after 0.5 m.
SweepHit World::Impl::sweep(const CharacterRecord& c, const btVector3& from, const btVector3& delta) const {
  const btVector3 to = from + delta;
  SolidSweep callback(c, from, to);
  const btQuaternion upright = btQuaternion::getIdentity();
  world.convexSweepTest(c.convex(), btTransform(upright, from), btTransform(upright, to), callback, 0);
  SweepHit hit;
  // A zero normal cannot be normalised and gives no direction to slide along, so such a hit counts
  // as a free path: null entity, fraction 1.
  if (!callback.hasHit() || callback.m_hitNormalWorld.fuzzyZero()) return hit;
  hit.entity = physics::entityOf(callback.m_hitCollisionObject);
  hit.fraction = callback.m_closestHitFraction;
  hit.normal = callback.m_hitNormalWorld.normalized();
  return hit;
}

std::optional<RayHit> World::Impl::raycast(Vec3 from, Vec3 to, bool ignoreTriggers, UserId ignoreUserId) {
  // Rays find their candidates through broadphase bounds, so colliders moved since the last step
  // need theirs brought up to date first.
  flushBounds();
  const btVector3 a = toBullet(from), b = toBullet(to);
  // A ray needs a direction. The squared length is compared, so in single precision anything under
  // about 0.00035 long is refused.
  if ((b - a).length2() < SIMD_EPSILON) return std::nullopt;
  FilteredRay callback(a, b, ignoreTriggers, ignoreUserId);
  world.rayTest(a, b, callback);
  if (!callback.hasHit()) return std::nullopt;
  const Entity* e = physics::entityOf(callback.m_collisionObject);
  if (!e) return std::nullopt;
  btVector3 normal = callback.m_hitNormalWorld;
  if (!normal.fuzzyZero()) normal.normalize();
  return RayHit{e->userId, fromBullet(callback.m_hitPointWorld), fromBullet(normal), callback.m_closestHitFraction};
}

}  // namespace engine::physics
