// Colliders, character movers and rigid bodies: records here, the work in the backend.
#include "engine/core/engine.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace {
// Finds the component again on every call, so the handles below hold no pointer that could go
// stale. Null covers both a missing component and no engine in charge.
template <class T>
T* comp(kv::Object o, kv::ComponentKind k) {
  engine::World* w = engine::Engine::worldInCharge();
  return w ? w->component<T>(o.id(), k) : nullptr;
}
engine::PhysicsBackend* backend() {
  auto* e = engine::Engine::current();
  return e ? e->physics() : nullptr;
}
}  // namespace

namespace kv {

Collider::operator bool() const { return comp<engine::ColliderComponent>(obj_, kind) != nullptr; }
bool Collider::enabled() const { auto* c = comp<engine::ColliderComponent>(obj_, kind); return c && c->enabled; }
void Collider::setEnabled(bool e) const {
  auto* c = comp<engine::ColliderComponent>(obj_, kind);
  // Setting the present value again returns early, so the backend hears only of real changes.
  if (!c || c->enabled == e) return;
  c->enabled = e;
  if (auto* b = backend()) b->enabledChanged(obj_.id(), kind);
}
bool Collider::isTrigger() const { auto* c = comp<engine::ColliderComponent>(obj_, kind); return c && c->trigger; }
namespace {
// The record is filled in before the backend is told, because shapeChanged() passes only the id
// and kind and leaves the backend to read the new values from the record.
void shape(Object o, ColliderShape s, Vec3 size, Vec3 center, bool trigger) {
  auto* c = comp<engine::ColliderComponent>(o, Collider::kind);
  if (!c) return;
  c->shape = s;
  c->size = size;
  c->center = center;
  c->trigger = trigger;
  if (auto* b = backend()) b->shapeChanged(o.id(), Collider::kind);
}
}  // namespace
void Collider::setBox(Vec3 size, Vec3 center, bool trigger) const { shape(obj_, ColliderShape::Box, size, center, trigger); }
// The size holds the radius, not the diameter, on each axis: r = 0.5 is stored as {0.5, 0.5, 0.5}.
void Collider::setSphere(float r, Vec3 center, bool trigger) const { shape(obj_, ColliderShape::Sphere, {r, r, r}, center, trigger); }
// The height goes in the middle: r = 0.5 and h = 2 are stored as {0.5, 2, 0.5}.
void Collider::setCapsule(float r, float h, Vec3 center, bool trigger) const { shape(obj_, ColliderShape::Capsule, {r, h, r}, center, trigger); }

CharacterMover::operator bool() const { return comp<engine::CharacterMoverComponent>(obj_, kind) != nullptr; }
// Takes a displacement for this call, not a speed. A disabled mover or an inactive object stays
// where it is, and its velocity and grounded flag keep their last values.
void CharacterMover::move(Vec3 d) const {
  auto* m = comp<engine::CharacterMoverComponent>(obj_, kind);
  if (!m || !m->enabled || !obj_.activeInHierarchy()) return;
  const float dt = time::delta();
  if (auto* b = backend()) {
    b->moveCharacter(obj_.id(), d, dt);
    return;
  }
  // No physics installed (engine unit tests): move freely, nothing to stand on.
  obj_.setPosition(obj_.position() + d);
  // A move of 0.1 in a step of 0.02 gives a velocity of 5. At time scale 0 the step is 0, and the
  // test avoids dividing by it.
  m->velocity = dt > 0 ? d / dt : Vec3{};
  m->grounded = false;
}
bool CharacterMover::isGrounded() const { auto* m = comp<engine::CharacterMoverComponent>(obj_, kind); return m && m->grounded; }
Vec3 CharacterMover::velocity() const { auto* m = comp<engine::CharacterMoverComponent>(obj_, kind); return m ? m->velocity : Vec3{}; }
bool CharacterMover::enabled() const { auto* m = comp<engine::CharacterMoverComponent>(obj_, kind); return m && m->enabled; }
void CharacterMover::setEnabled(bool e) const {
  auto* m = comp<engine::CharacterMoverComponent>(obj_, kind);
  if (!m || m->enabled == e) return;
  m->enabled = e;
  if (auto* b = backend()) b->enabledChanged(obj_.id(), kind);
}
void CharacterMover::setShape(float r, float h, Vec3 center) const {
  if (auto* m = comp<engine::CharacterMoverComponent>(obj_, kind)) {
    m->radius = r;
    m->height = h;
    m->center = center;
    if (auto* b = backend()) b->shapeChanged(obj_.id(), kind);
  }
}

RigidBody::operator bool() const { return comp<engine::RigidBodyComponent>(obj_, kind) != nullptr; }
void RigidBody::addTorque(Vec3 t) const {
  auto* r = comp<engine::RigidBodyComponent>(obj_, kind);
  if (!r) return;
  // With no backend installed, the torque is added up in the record instead of being lost.
  if (auto* b = backend()) b->addTorque(obj_.id(), t);
  else r->pendingTorque += t;
}
Vec3 RigidBody::angularVelocity() const { auto* r = comp<engine::RigidBodyComponent>(obj_, kind); return r ? r->angularVelocity : Vec3{}; }
void RigidBody::setMass(float m) const { if (auto* r = comp<engine::RigidBodyComponent>(obj_, kind)) r->mass = m; }

}  // namespace kv
