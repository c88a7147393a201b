#include "engine/physics/bullet/world_impl.h"

#include <cstdio>

namespace engine::physics {
namespace {

// Bullet's narrow phase runs only for pairs where a rigid body can be pushed. Characters and
// triggers have exact queries of their own, so Bullet building contact manifolds for them would
// be wasted work every frame.
void pushablePairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void toStderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

}  // namespace

World::Impl::Impl(Settings s) : settings(std::move(s)) {
  if (!settings.log) settings.log = toStderr;
  world.setGravity(toBullet(settings.gravity));
  // A moving thing's bounds reach ahead by half their size in the way it moves, so a rising
  // spike or the walking player re-sorts Bullet's tree every several frames, not every frame.
  broadphase.setVelocityPrediction(1.0f);
  dispatcher.setNearCallback(pushablePairsOnly);
  // Room for a busy frame from the start, so the first contacts of a level allocate nothing.
  events.solidContacts.reserve(kReserved);
  events.triggerEntries.reserve(kReserved);
  overlaps.reserve(kReserved);
  nextOverlaps.reserve(kReserved);
  nearby.reserve(kReserved);
}

World::Impl::~Impl() {
  // The records go before the Bullet world does; take them out of it while both exist.
  colliders.forEach([this](ColliderRecord& c) { extract(c); });
  characters.forEach([this](CharacterRecord& c) { extract(c); });
  bodies.forEach([this](BodyRecord& b) { extract(b); });
}

void World::Impl::fail(std::string_view line) const { settings.log(line); }

void World::Impl::insert(Entity& e) {
  if (e.inWorld) return;
  const int mask = group::maskOf(e.group);
  if (e.kind == EntityKind::Body) {
    auto& body = *static_cast<BodyRecord&>(e).body;
    world.addRigidBody(&body, e.group, mask);
    if (!body.isStaticOrKinematicObject()) ++dynamicBodiesInWorld;
  } else {
    world.addCollisionObject(e.object, e.group, mask);
  }
  e.inWorld = true;
  if (e.kind == EntityKind::Collider && static_cast<ColliderRecord&>(e).moving) {
    auto& c = static_cast<ColliderRecord&>(e);
    setMoverBounds(c);
    if (c.translates) startTranslating(c);
  }
}

void World::Impl::startTranslating(ColliderRecord& c) {
  c.translates = true;
  if (!c.inWorld || c.movingIndex >= 0) return;
  c.movingIndex = static_cast<int>(translating.size());
  translating.push_back(&c);
}

void World::Impl::extract(Entity& e) {
  if (!e.inWorld) return;
  if (e.kind == EntityKind::Body) {
    auto& body = *static_cast<BodyRecord&>(e).body;
    if (!body.isStaticOrKinematicObject()) --dynamicBodiesInWorld;
    world.removeRigidBody(&body);
  } else {
    world.removeCollisionObject(e.object);
  }
  e.inWorld = false;
  forget(e.serial);
  if (e.kind != EntityKind::Collider) return;
  auto& c = static_cast<ColliderRecord&>(e);
  unmarkStale(c);
  if (c.movingIndex >= 0) {
    ColliderRecord* last = translating.back();
    translating[static_cast<std::size_t>(c.movingIndex)] = last;
    last->movingIndex = c.movingIndex;
    translating.pop_back();
    c.movingIndex = -1;
  }
}

void World::Impl::forget(std::uint32_t serial) {
  characters.forEach([serial](CharacterRecord& c) {
    if (c.serial == serial) {
      c.blockers.clear();
      c.touches.clear();
      return;
    }
    const auto same = [serial](const Touch& t) { return t.serial == serial; };
    std::erase_if(c.blockers, same);
    std::erase_if(c.touches, same);
  });
  std::erase_if(overlaps, [serial](const Overlap& o) {
    return static_cast<std::uint32_t>(o.key >> 32) == serial || static_cast<std::uint32_t>(o.key) == serial;
  });
}

void World::Impl::refreshBounds(Entity& e) {
  if (!e.inWorld) return;
  if (e.kind == EntityKind::Collider && static_cast<ColliderRecord&>(e).moving) {
    setMoverBounds(static_cast<ColliderRecord&>(e));
  } else {
    world.updateSingleAabb(e.object);
  }
}

void World::Impl::setMoverBounds(ColliderRecord& c) {
  // Padded like Bullet pads the bounds it computes, so rigid bodies meet movers in time.
  constexpr btScalar kContactPadding = 0.02f;
  const btScalar r = c.shape.reach() + kContactPadding;
  const btVector3& middle = c.body.getWorldTransform().getOrigin();
  broadphase.setAabb(c.body.getBroadphaseHandle(), middle - btVector3(r, r, r), middle + btVector3(r, r, r), &dispatcher);
}

void World::Impl::refreshMovingBounds() {
  for (ColliderRecord* c : translating) setMoverBounds(*c);
  characters.forEach([this](CharacterRecord& c) { refreshBounds(c); });
  bodies.forEach([this](BodyRecord& b) { refreshBounds(b); });
}

void World::Impl::markStale(ColliderRecord& c) {
  if (c.boundsStale || !c.inWorld) return;
  c.boundsStale = true;
  staleBounds.push_back(&c);
}

void World::Impl::unmarkStale(ColliderRecord& c) {
  if (!c.boundsStale) return;
  c.boundsStale = false;
  std::erase(staleBounds, &c);
}

void World::Impl::flushBounds() {
  for (ColliderRecord* c : staleBounds) {
    c->boundsStale = false;
    setMoverBounds(*c);
  }
  staleBounds.clear();
}

const StepEvents& World::Impl::step(float dt) {
  events.solidContacts.clear();
  events.triggerEntries.clear();
  ++stepCount;
  // Whatever went stale has travelled, and every travelling collider is refreshed below.
  for (ColliderRecord* c : staleBounds) c->boundsStale = false;
  staleBounds.clear();
  stepBodies(dt);
  characters.forEach([this](CharacterRecord& c) {
    pushOut(c);
    gatherTouches(c);
  });
  gatherTriggerEntries();
  return events;
}

}  // namespace engine::physics
