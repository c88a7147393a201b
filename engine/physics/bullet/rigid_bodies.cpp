// Rigid bodies: moved by Bullet's dynamics under gravity and the torques the game applies.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/filter_groups.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics {
namespace {

btVector3 inertiaOf(const btCollisionShape& shape, float mass) {
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape.calculateLocalInertia(mass, inertia);
  return inertia;
}

}  // namespace

BodyId World::Impl::addBody(UserId userId, const Shape& shape, float mass, const Pose& pose) {
  if (!isFinite(pose)) {
    fail("physics: addRigidBody: the pose is not made of finite numbers");
    return {};
  }
  auto [b, handle] = bodies.add();
  if (!b) {
    fail("physics: addRigidBody: no free rigid body slot");
    return {};
  }
  if (!b->shape.build(shape) || !std::isfinite(mass)) {
    bodies.remove(handle);
    fail("physics: addRigidBody: the shape's sizes or the mass are not finite numbers");
    return {};
  }
  mass = std::max(mass, 0.0f);
  b->kind = EntityKind::Body;
  b->userId = userId;
  b->serial = nextSerial++;
  b->group = group::kBody;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape.get(), inertiaOf(*b->shape.get(), mass));
  info.m_startWorldTransform = shapeTransform(pose, b->shape.centre());
  info.m_angularDamping = settings.angularDamping;
  btRigidBody& body = b->body.emplace(info);
  b->object = &body;
  body.setUserPointer(static_cast<Entity*>(b));
  // A few bodies at most, pushed by hazards that do not wake sleepers: they never sleep.
  body.forceActivationState(DISABLE_DEACTIVATION);
  insert(*b);
  return {handle};
}

void World::Impl::setBodyMass(BodyRecord& b, float mass) {
  mass = std::max(mass, 0.0f);
  const bool wasIn = b.inWorld;
  extract(b);  // Bullet sorts bodies into moving and fixed when they join
  b.body->setMassProps(mass, inertiaOf(*b.shape.get(), mass));
  b.body->updateInertiaTensor();
  if (wasIn) insert(b);
}

void World::Impl::removeBody(BodyRecord& b) { extract(b); }

void World::Impl::stepBodies(float dt) {
  if (dt > 0 && dynamicBodiesInWorld > 0) {
    world.stepSimulation(std::min(dt, settings.maxStepSeconds), 0);
    // Bullet refreshes bounds before it integrates; the queries of this frame need them after.
    bodies.forEach([this](BodyRecord& b) {
      if (!b.body->isStaticOrKinematicObject()) refreshBounds(b);
    });
  } else {
    refreshMovingBounds();
    world.computeOverlappingPairs();
  }
}

}  // namespace engine::physics
