// Colliders: static level geometry, moving hazards and trigger volumes.
#include "engine/physics/bullet/convert.h"
#include "engine/physics/bullet/filter_groups.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics {

ColliderId World::Impl::addCollider(UserId userId, const Shape& shape, const Pose& pose, bool trigger, bool moving, bool enabled,
                                    std::uint32_t order) {
  if (!isFinite(pose)) {
    fail("physics: addCollider: the pose is not made of finite numbers");
    return {};
  }
  auto [c, handle] = colliders.add();
  if (!c) {
    fail("physics: addCollider: no free collider slot");
    return {};
  }
  if (!c->shape.build(shape)) {
    colliders.remove(handle);
    fail("physics: addCollider: the shape's sizes are not finite numbers");
    return {};
  }
  c->kind = EntityKind::Collider;
  c->userId = userId;
  c->serial = order != 0 ? order : nextSerial++;
  c->trigger = trigger;
  c->moving = moving;
  c->group = group::colliderGroup(trigger, moving);
  c->object = &c->body;
  c->body.setCollisionShape(c->shape.get());
  c->body.setUserPointer(static_cast<Entity*>(c));
  c->body.setWorldTransform(shapeTransform(pose, c->shape.centre()));
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c->body.setCollisionFlags(flags);
  c->body.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c->enabled = enabled;
  if (enabled) insert(*c);
  return {handle};
}

void World::Impl::setColliderPose(ColliderRecord& c, const Pose& pose) {
  const btTransform at = shapeTransform(pose, c.shape.centre());
  // A turn alone leaves a moving collider's bounds as they are.
  const bool shifted = at.getOrigin() != c.body.getWorldTransform().getOrigin();
  c.body.setWorldTransform(at);
  if (!c.moving) {
    refreshBounds(c);  // level geometry is not refreshed by the step
  } else if (shifted) {
    if (!c.translates) startTranslating(c);
    markStale(c);
  }
}

bool World::Impl::setColliderShape(ColliderRecord& c, const Shape& shape) {
  const Pose pose = objectPose(c.body.getWorldTransform(), c.shape.centre());
  const bool sameKind = shape.kind == c.shape.kind();
  // Bullet picks a pair's contact algorithm by the two shapes' kinds; a collider changing kind
  // leaves and rejoins the world so no pair keeps an algorithm for the old kind.
  const bool wasIn = c.inWorld;
  if (!sameKind) extract(c);
  if (!c.shape.build(shape)) {
    if (!sameKind && wasIn) insert(c);
    return false;
  }
  c.body.setCollisionShape(c.shape.get());
  c.body.setWorldTransform(shapeTransform(pose, c.shape.centre()));
  if (wasIn && !c.inWorld) insert(c);
  refreshBounds(c);
  return true;
}

void World::Impl::setColliderEnabled(ColliderRecord& c, bool enabled) {
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  if (enabled) {
    insert(c);  // bounds from the pose it has now, even if it moved while disabled
  } else {
    extract(c);
  }
}

void World::Impl::removeCollider(ColliderRecord& c) { extract(c); }

}  // namespace engine::physics
