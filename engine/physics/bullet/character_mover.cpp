// The capsule character: collide and slide by convex sweeps, then look for ground.
#include <cmath>

#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/filter_groups.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics {
namespace {

constexpr int kMaxSweeps = 4;
// A move shorter than this is no move: a character pressed against a wall or the floor reads
// exactly zero velocity instead of rounding noise.
constexpr btScalar kMinMove = 1e-5f;
// Backing away along the path keeps the skin gap along the surface normal; for a grazing hit
// that would mean backing far, so the back-off is capped at this many skins.
constexpr btScalar kMinFacing = 0.1f;

btVector3 centreOf(const CharacterRecord& c) { return toBullet(c.state.position + c.shape.centre()); }

}  // namespace

CharacterId World::Impl::addCharacter(UserId userId, float radius, float height, Vec3 centre, Vec3 position) {
  if (!isFinite(position)) {
    fail("physics: addCharacter: the position is not a finite vector");
    return {};
  }
  auto [c, handle] = characters.add();
  if (!c) {
    fail("physics: addCharacter: no free character slot");
    return {};
  }
  if (!c->shape.build(Shape::capsule(radius, height, centre))) {
    characters.remove(handle);
    fail("physics: addCharacter: the capsule's sizes are not finite numbers");
    return {};
  }
  c->kind = EntityKind::Character;
  c->userId = userId;
  c->serial = nextSerial++;
  c->group = group::kCharacter;
  c->object = &c->body;
  c->body.setCollisionShape(c->shape.get());
  c->body.setUserPointer(static_cast<Entity*>(c));
  c->body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  c->body.forceActivationState(DISABLE_DEACTIVATION);
  c->state.position = position;
  c->blockers.reserve(kReserved);
  c->touches.reserve(kReserved);
  c->nextTouches.reserve(kReserved);
  place(*c, centreOf(*c));
  insert(*c);
  return {handle};
}

void World::Impl::place(CharacterRecord& c, const btVector3& centre) {
  c.state.position = fromBullet(centre) - c.shape.centre();
  c.body.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
  refreshBounds(c);
}

void World::Impl::move(CharacterRecord& c, Vec3 displacement, float dt) {
  CharacterState& s = c.state;
  if (!s.moverEnabled) {
    s.velocity = {};
    return;
  }
  if (!isFinite(displacement)) {
    fail("physics: move: the displacement is not a finite vector");
    displacement = {};
  }
  flushBounds();
  if (c.frame != stepCount) {
    c.frame = stepCount;
    c.frameDisplacement = {};
  }
  const btVector3 start = centreOf(c);
  const SlideResult slid = slide(c, start, toBullet(displacement));
  btVector3 end = slid.centre;
  btVector3 moved = end - start;
  if (moved.length() < kMinMove) {
    end = start;
    moved.setZero();
  }
  place(c, end);
  s.grounded = slid.stoppedByGround || groundBelow(c, end);
  const bool timed = dt > 0 && std::isfinite(dt);
  s.velocity = timed ? fromBullet(moved) / dt : Vec3{};
  c.frameDisplacement += fromBullet(moved);
  s.frameVelocity = timed ? c.frameDisplacement / dt : Vec3{};
}

// Moves the capsule's middle from `centre` by `wanted`, stopping a skin short of whatever is in
// the way and sliding along it: first along the surface hit, then along the crease of two.
SlideResult World::Impl::slide(CharacterRecord& c, btVector3 centre, const btVector3& wanted) {
  const btScalar skin = settings.skinWidth;
  SlideResult result;
  btVector3 remaining = wanted;
  btVector3 planes[2];
  int planeCount = 0;
  for (int sweepIndex = 0; sweepIndex < kMaxSweeps; ++sweepIndex) {
    const btScalar length = remaining.length();
    if (length < kMinMove) break;
    const SweepHit hit = sweep(c, centre, remaining);
    if (!hit.entity) {
      centre += remaining;
      break;
    }
    const btVector3 direction = remaining / length;
    if (direction.y() < 0 && hit.normal.y() >= settings.minGroundNormalY) result.stoppedByGround = true;
    const btScalar facing = btMax(-direction.dot(hit.normal), kMinFacing);
    const btScalar advance = btMax(hit.fraction * length - skin / facing, btScalar(0));
    centre += direction * advance;
    c.blockers.push_back({hit.entity->serial, hit.entity->userId});

    const btVector3 leftover = direction * (length - advance);
    const btVector3& n = hit.normal;
    if (planeCount == 0 || (planeCount == 1 && planes[0].cross(n).length2() < 1e-6f)) {
      planes[0] = n;
      planeCount = 1;
      remaining = leftover - n * leftover.dot(n);
    } else if (planeCount == 1) {
      planes[1] = n;
      planeCount = 2;
      const btVector3 crease = planes[0].cross(planes[1]).normalized();
      remaining = crease * crease.dot(leftover);
    } else {
      break;  // boxed in by a third surface
    }
    // Sliding never turns a move back on itself; in a corner the character stops.
    if (remaining.dot(wanted) <= 0) break;
  }
  result.centre = centre;
  return result;
}

bool World::Impl::groundBelow(const CharacterRecord& c, const btVector3& centre) const {
  const SweepHit hit = sweep(c, centre, btVector3(0, -(settings.skinWidth + settings.groundProbe), 0));
  return hit.entity && hit.normal.y() >= settings.minGroundNormalY;
}

void World::Impl::updateMembership(CharacterRecord& c) {
  if (c.state.collisionEnabled && c.state.moverEnabled) {
    insert(c);
  } else {
    extract(c);  // forgets its touches, so switching back on reports what it touches then
  }
}

bool World::Impl::setCharacterShape(CharacterRecord& c, const Shape& capsule) {
  if (!c.shape.build(capsule)) return false;
  c.body.setCollisionShape(c.shape.get());
  place(c, centreOf(c));  // the object stays; its capsule follows the new centre
  return true;
}

void World::Impl::removeCharacter(CharacterRecord& c) { extract(c); }

}  // namespace engine::physics
