// The public face of the physics world: checks each handle, then hands over to the Bullet side.
// A call with a handle that is unknown (never issued, or removed) is logged and does nothing.
#include "engine/physics/world.h"

#include <cmath>
#include <string>

#include "engine/physics/bullet/world_impl.h"

namespace engine::physics {
namespace {

// Looks a handle up and logs a miss under the operation's name, so callers only have to return.
// The pointer holds until the record is removed, because records never move in their pool.
template <class Record, class Id>
Record* find(const World::Impl& impl, const SlotPool<Record>& pool, Id id, const char* operation) {
  Record* record = pool.get(id.value);
  if (!record) impl.fail(std::string("physics: ") + operation + ": unknown handle " + std::to_string(id.value));
  return record;
}

}  // namespace

World::World(Settings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
World::~World() = default;

const Settings& World::settings() const { return impl_->settings; }

ColliderId World::addCollider(UserId userId, const Shape& shape, const Pose& pose, bool trigger, bool moving, bool enabled,
                              std::uint32_t order) {
  return impl_->addCollider(userId, shape, pose, trigger, moving, enabled, order);
}

// Uses up one serial without making a record, from the counter that also numbers rigid bodies. If
// the counter stands at 7, this returns 7 and the next body gets 8.
std::uint32_t World::reserveOrder() { return impl_->nextSerial++; }

bool World::setPose(ColliderId id, const Pose& pose) {
  ColliderRecord* c = find(*impl_, impl_->colliders, id, "setPose(collider)");
  if (!c) return false;
  // Checked before the record is touched, so a refused pose leaves the collider where it was.
  if (!isFinite(pose)) {
    impl_->fail("physics: setPose(collider): the pose is not made of finite numbers");
    return false;
  }
  impl_->setColliderPose(*c, pose);
  return true;
}

bool World::setShape(ColliderId id, const Shape& shape) {
  ColliderRecord* c = find(*impl_, impl_->colliders, id, "setShape");
  if (!c) return false;
  if (!impl_->setColliderShape(*c, shape)) {
    impl_->fail("physics: setShape: the shape's sizes are not finite numbers");
    return false;
  }
  return true;
}

// The result tells whether the handle was known, not whether the state changed.
bool World::setEnabled(ColliderId id, bool enabled) {
  ColliderRecord* c = find(*impl_, impl_->colliders, id, "setEnabled(collider)");
  if (c) impl_->setColliderEnabled(*c, enabled);
  return c != nullptr;
}

bool World::remove(ColliderId id) {
  ColliderRecord* c = find(*impl_, impl_->colliders, id, "remove(collider)");
  if (!c) return false;
  impl_->removeCollider(*c);
  impl_->colliders.remove(id.value);
  return true;
}

CharacterId World::addCharacter(UserId userId, float radius, float height, Vec3 centre, Vec3 position) {
  return impl_->addCharacter(userId, radius, height, centre, position);
}

bool World::move(CharacterId id, Vec3 displacement, float dt) {
  CharacterRecord* c = find(*impl_, impl_->characters, id, "move");
  if (c) impl_->move(*c, displacement, dt);
  return c != nullptr;
}

bool World::setPosition(CharacterId id, Vec3 position) {
  CharacterRecord* c = find(*impl_, impl_->characters, id, "setPosition");
  if (!c) return false;
  if (!isFinite(position)) {
    impl_->fail("physics: setPosition: the position is not a finite vector");
    return false;
  }
  // `position` is the object's, while `place` takes the capsule's middle. With the object at y 0
  // and a shape centre of y 1, the capsule goes to y 1.
  impl_->place(*c, toBullet(position + c->shape.centre()));
  return true;
}

bool World::setCharacterShape(CharacterId id, float radius, float height, Vec3 centre) {
  CharacterRecord* c = find(*impl_, impl_->characters, id, "setCharacterShape");
  if (!c) return false;
  if (!impl_->setCharacterShape(*c, Shape::capsule(radius, height, centre))) {
    impl_->fail("physics: setCharacterShape: the capsule's sizes are not finite numbers");
    return false;
  }
  return true;
}

bool World::setCollisionEnabled(CharacterId id, bool enabled) {
  CharacterRecord* c = find(*impl_, impl_->characters, id, "setCollisionEnabled");
  if (!c) return false;
  // `updateMembership` is given only the record, so the flag has to be stored before the call.
  c->state.collisionEnabled = enabled;
  impl_->updateMembership(*c);
  return true;
}

bool World::setMoverEnabled(CharacterId id, bool enabled) {
  CharacterRecord* c = find(*impl_, impl_->characters, id, "setMoverEnabled");
  if (!c) return false;
  c->state.moverEnabled = enabled;
  // Both velocities are cleared so that readers of the state do not keep seeing the speed of the
  // last move.
  if (!enabled) c->state.velocity = c->state.frameVelocity = {};
  impl_->updateMembership(*c);
  return true;
}

// Returns a view into the live record, not a copy: later calls change what it shows, and removing
// the character leaves it dangling.
const CharacterState* World::character(CharacterId id) const {
  const CharacterRecord* c = find(*impl_, impl_->characters, id, "character");
  return c ? &c->state : nullptr;
}

bool World::remove(CharacterId id) {
  CharacterRecord* c = find(*impl_, impl_->characters, id, "remove(character)");
  if (!c) return false;
  impl_->removeCharacter(*c);
  impl_->characters.remove(id.value);
  return true;
}

// On failure the returned handle is 0, which the pool never issues, so later calls with it are
// logged as unknown.
BodyId World::addRigidBody(UserId userId, const Shape& shape, float mass, const Pose& pose) {
  return impl_->addBody(userId, shape, mass, pose);
}

bool World::addTorque(BodyId id, Vec3 torque) {
  BodyRecord* b = find(*impl_, impl_->bodies, id, "addTorque");
  if (!b) return false;
  // Bullet sums torques until the dynamics step uses them, so two calls of 2 about one axis act as
  // 4. A body of mass 0 has no inverse inertia and does not turn.
  b->body->applyTorque(toBullet(torque));
  return true;
}

bool World::setPose(BodyId id, const Pose& pose) {
  BodyRecord* b = find(*impl_, impl_->bodies, id, "setPose(rigid body)");
  if (!b) return false;
  if (!isFinite(pose)) {
    impl_->fail("physics: setPose(rigid body): the pose is not made of finite numbers");
    return false;
  }
  // Bullet's transform sits at the shape's middle, not at the object's position; `pose` converts
  // back with the same centre.
  const btTransform at = shapeTransform(pose, b->shape.centre());
  b->body->setWorldTransform(at);
  // Bullet keeps a separate transform for interpolation, which would otherwise still hold the old
  // pose. Velocities are left alone, so a spinning body goes on spinning.
  b->body->setInterpolationWorldTransform(at);
  // `flushBounds` covers only colliders, so a ray cast before the next step relies on this refresh
  // to find the body in its new place.
  impl_->refreshBounds(*b);
  return true;
}

bool World::setMass(BodyId id, float mass) {
  BodyRecord* b = find(*impl_, impl_->bodies, id, "setMass");
  if (!b) return false;
  if (!std::isfinite(mass)) {
    impl_->fail("physics: setMass: the mass is not a finite number");
    return false;
  }
  // Negative masses are clamped to 0 there, which makes the body fixed: -5 acts as 0.
  impl_->setBodyMass(*b, mass);
  return true;
}

bool World::setEnabled(BodyId id, bool enabled) {
  BodyRecord* b = find(*impl_, impl_->bodies, id, "setEnabled(rigid body)");
  if (!b) return false;
  // Disabling takes the body out of the Bullet world and forgets its touches and overlaps, but the
  // record and its handle stay valid for enabling it again.
  if (b->enabled != enabled) {
    b->enabled = enabled;
    if (enabled) {
      impl_->insert(*b);
    } else {
      impl_->extract(*b);
    }
  }
  return true;
}

std::optional<Pose> World::pose(BodyId id) const {
  const BodyRecord* b = find(*impl_, impl_->bodies, id, "pose(rigid body)");
  if (!b) return std::nullopt;
  return objectPose(b->body->getWorldTransform(), b->shape.centre());
}

std::optional<Vec3> World::angularVelocity(BodyId id) const {
  const BodyRecord* b = find(*impl_, impl_->bodies, id, "angularVelocity");
  if (!b) return std::nullopt;
  return fromBullet(b->body->getAngularVelocity());
}

bool World::remove(BodyId id) {
  BodyRecord* b = find(*impl_, impl_->bodies, id, "remove(rigid body)");
  if (!b) return false;
  // The body must leave the Bullet world before the pool destroys its record, since Bullet holds
  // pointers into it.
  impl_->removeBody(*b);
  impl_->bodies.remove(id.value);
  return true;
}

// A dt that is not finite becomes 0: the dynamics stand still, but bounds are refreshed and
// contacts and trigger entries are still gathered.
const StepEvents& World::step(float dt) { return impl_->step(std::isfinite(dt) ? dt : 0.0f); }

// Const to the caller, yet it may refresh stale bounds inside the implementation, so it is not a
// pure read to run alongside other calls.
std::optional<RayHit> World::raycast(Vec3 from, Vec3 to, bool ignoreTriggers, UserId ignoreUserId) const {
  return impl_->raycast(from, to, ignoreTriggers, ignoreUserId);
}

}  // namespace engine::physics
