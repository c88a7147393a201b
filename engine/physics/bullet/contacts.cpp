// Contacts gathered by the step: what characters touch, what has entered trigger volumes.
// Each is a sorted set kept from the previous step; what is in the new set and not in the old one
// began during this frame and is reported once.
#include <algorithm>

#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/separation.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics {
namespace {

// A few rounds settle a capsule caught between two obstacles moving in; one that is crushed
// stays where the last round left it.
constexpr int kPushRounds = 3;
// Deeper than this is an overlap to push out of; anything less is a character standing exactly on
// a surface, which distance queries see a hair either side of zero.
constexpr btScalar kPenetrationSlop = 1e-4f;

template <class T, class Fn>
void forEachNew(const std::vector<T>& before, const std::vector<T>& after, Fn&& fn) {
  auto old = before.begin();
  for (const T& item : after) {
    while (old != before.end() && *old < item) ++old;
    if (old == before.end() || item < *old) fn(item);
  }
}

void sortUnique(std::vector<Touch>& touches) {
  std::sort(touches.begin(), touches.end());
  touches.erase(std::unique(touches.begin(), touches.end()), touches.end());
}

// The solid bodies whose bounds come within the contact margin of a capsule, with their exact
// distance to it.
struct NearbySolids final : btBroadphaseAabbCallback {
  NearbySolids(const CharacterRecord& self, const btTransform& at, btScalar margin, std::vector<Nearby>& out)
      : self(self), at(at), margin(margin), out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    Entity* e = entityOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || !e->solid() || e->userId == self.userId) return true;
    const Separation s = separation(*self.convex(), at, *e->convex(), e->object->getWorldTransform());
    if (s.found && s.distance < margin) out.push_back({e, s.distance, s.normal});
    return true;
  }
  const CharacterRecord& self;
  const btTransform& at;
  btScalar margin;
  std::vector<Nearby>& out;
};

}  // namespace

void World::Impl::gatherNearby(const CharacterRecord& c, const btVector3& centre) {
  nearby.clear();
  const btTransform at(btQuaternion::getIdentity(), centre);
  btVector3 low, high;
  c.convex()->getAabb(at, low, high);
  const btScalar margin = settings.contactMargin;
  const btVector3 pad(margin, margin, margin);
  NearbySolids callback(c, at, margin, nearby);
  broadphase.aabbTest(low - pad, high + pad, callback);
}

// A moving obstacle that ran into a standing character pushes it out along the way out of the
// deepest overlap, as far as the things behind it allow.
void World::Impl::pushOut(CharacterRecord& c) {
  nearby.clear();
  if (!c.state.moverEnabled) return;
  btVector3 centre = c.body.getWorldTransform().getOrigin();
  gatherNearby(c, centre);
  for (int round = 0; round < kPushRounds; ++round) {
    const Nearby* deepest = nullptr;
    for (const Nearby& n : nearby) {
      if (n.distance < -kPenetrationSlop && (!deepest || n.distance < deepest->distance)) deepest = &n;
    }
    if (!deepest) return;
    const btVector3 before = centre;
    centre = slide(c, centre, deepest->normal * (settings.skinWidth - deepest->distance)).centre;
    place(c, centre);
    gatherNearby(c, centre);
    if ((centre - before).length2() < SIMD_EPSILON) return;
  }
}

void World::Impl::gatherTouches(CharacterRecord& c) {
  c.nextTouches.clear();
  if (!c.inWorld) {
    c.blockers.clear();
    c.touches.clear();
    return;
  }
  for (const Nearby& n : nearby) c.nextTouches.push_back({n.entity->serial, n.entity->userId});
  c.nextTouches.insert(c.nextTouches.end(), c.blockers.begin(), c.blockers.end());
  c.blockers.clear();
  sortUnique(c.nextTouches);
  forEachNew(c.touches, c.nextTouches, [&](const Touch& t) { events.solidContacts.push_back({c.userId, t.userId}); });
  std::swap(c.touches, c.nextTouches);
}

void World::Impl::gatherTriggerEntries() {
  nextOverlaps.clear();
  const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
    const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
    const Entity* a = entityOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Entity* b = entityOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || a->trigger == b->trigger) continue;  // rigid-body pairs
    const Entity* volume = a->trigger ? a : b;
    const Entity* other = a->trigger ? b : a;
    if (volume->userId == other->userId) continue;
    // Bullet drops a pair some frames after its bounds part; the bounds themselves are current.
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    const Separation s =
        separation(*volume->convex(), volume->object->getWorldTransform(), *other->convex(), other->object->getWorldTransform());
    if (!s.found || s.distance >= 0) continue;
    const std::uint64_t key = (std::uint64_t{volume->serial} << 32) | other->serial;
    nextOverlaps.push_back({key, volume->userId, other->userId});
  }
  std::sort(nextOverlaps.begin(), nextOverlaps.end());
  forEachNew(overlaps, nextOverlaps, [&](const Overlap& o) {
    events.triggerEntries.push_back({o.triggerUserId, o.otherUserId});
  });
  std::swap(overlaps, nextOverlaps);
}

}  // namespace engine::physics
