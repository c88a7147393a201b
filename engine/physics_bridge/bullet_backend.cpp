#include "engine/physics_bridge/bullet_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"

namespace engine {

namespace {
constexpr auto kCollider = kv::ComponentKind::Collider;
constexpr auto kMover = kv::ComponentKind::CharacterMover;
constexpr auto kBody = kv::ComponentKind::RigidBody;
kv::Vec3 absScale(kv::Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
bool finite(kv::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// What the physics would take as it is; anything else is made at once, so it is refused (and
// logged) when it always was.
bool acceptable(const physics::Pose& p, const physics::Shape& s) {
  return finite(p.position) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) &&
         std::isfinite(p.rotation.w) && finite(s.size) && finite(s.centre) && std::isfinite(s.radius) && std::isfinite(s.height);
}
}  // namespace

BulletBackend::BulletBackend(World& world, physics::Settings settings) : world_(world), phys_(std::move(settings)) {
  moved_.reserve(256);
  stack_.reserve(256);
}

physics::UserId BulletBackend::userOf(kv::ObjectId id) {
  if (generations_.size() <= id.slot) {
    // Every load hands the slots out in another order: sized for all the scene's slots at once
    // (at a step, when the scene is built), the tables reach their working size at the first
    // load, not some loads later.
    const std::size_t slots = std::max<std::size_t>(id.slot + 1, world_.building() ? 0 : world_.slotCount());
    generations_.resize(slots, 0);
    colliderInfo_.resize(slots);
  }
  generations_[id.slot] = id.generation;
  return id.slot;
}

kv::ObjectId BulletBackend::objectOf(physics::UserId user) const {
  if (user >= generations_.size()) return {};
  const kv::ObjectId id{user, generations_[user]};
  return world_.alive(id) ? id : kv::ObjectId{};
}

physics::Pose BulletBackend::poseOf(kv::ObjectId id) const { return {world_.worldPosition(id), world_.worldRotation(id)}; }

bool BulletBackend::hasMover(kv::ObjectId id) { return world_.component(id, kMover) != nullptr; }

physics::Shape BulletBackend::colliderShape(kv::ObjectId id, const ColliderComponent& c) const {
  return colliderShape(world_.worldScale(id), c);
}

physics::Shape BulletBackend::colliderShape(kv::Vec3 worldScale, const ColliderComponent& c) {
  const kv::Vec3 s = absScale(worldScale);
  const kv::Vec3 centre{c.center.x * s.x, c.center.y * s.y, c.center.z * s.z};
  switch (c.shape) {
    case kv::ColliderShape::Box: return physics::Shape::box({c.size.x * s.x, c.size.y * s.y, c.size.z * s.z}, centre);
    case kv::ColliderShape::Sphere: return physics::Shape::sphere(c.size.x * std::max({s.x, s.y, s.z}), centre);
    case kv::ColliderShape::Capsule: return physics::Shape::capsule(c.size.x * std::max(s.x, s.z), c.size.y * s.y, centre);
  }
  return {};
}

void BulletBackend::addCollider(kv::ObjectId id, bool moving, const WorldTransform* known) {
  auto* c = world_.component<ColliderComponent>(id, kCollider);
  if (!c || c->backendId) return;
  // A character's own capsule is its mover's contact switch, not a second body.
  if (hasMover(id)) return;
  const physics::UserId user = userOf(id);
  const WorldTransform at = known ? *known : world_.worldTransform(id);
  const physics::Pose pose{at.position, at.rotation};
  const physics::Shape shape = colliderShape(at.scale, *c);
  ColliderInfo& info = colliderInfo_[id.slot];
  const bool active = world_.get(id)->activeInHierarchy;
  if (!active && acceptable(pose, shape)) {
    // Most of a scene's colliders sit in levels not being played. Such a one is only noted, with
    // its place in creation order (which orders contacts), and made when its object is switched
    // on, exactly as it was then: it would have waited outside Bullet until that moment.
    info = {moving, steps_, at.scale, pose, true, phys_.reserveOrder(), id.generation};
  } else {
    c->backendId = phys_.addCollider(user, shape, pose, c->trigger, moving, active && c->enabled).value;
    info = {moving, steps_, at.scale, pose};
  }
  refreshEnabled(id);
}

bool BulletBackend::deferred(kv::ObjectId id) const {
  return id.slot < colliderInfo_.size() && colliderInfo_[id.slot].deferred && colliderInfo_[id.slot].generation == id.generation;
}

void BulletBackend::makeDeferred(kv::ObjectId id) {
  if (!deferred(id)) return;
  ColliderInfo& info = colliderInfo_[id.slot];
  info.deferred = false;
  auto* c = world_.component<ColliderComponent>(id, kCollider);
  if (!c || c->backendId) return;
  // switched off, as it was left at its first step; refreshEnabled lets it in
  c->backendId =
      phys_.addCollider(userOf(id), colliderShape(info.scale, *c), info.pose, c->trigger, info.moving, false, info.order).value;
}

void BulletBackend::removeCollider(kv::ObjectId id, ColliderComponent& c) {
  if (deferred(id)) colliderInfo_[id.slot].deferred = false;
  if (c.backendId) phys_.remove(physics::ColliderId{c.backendId});
  c.backendId = 0;
}

void BulletBackend::refreshEnabled(kv::ObjectId id) {
  const ObjectRecord* r = world_.get(id);
  if (!r) return;
  const bool active = r->activeInHierarchy;
  auto* c = world_.component<ColliderComponent>(id, kCollider);
  if (auto* m = world_.component<CharacterMoverComponent>(id, kMover); m && m->backendId) {
    const physics::CharacterId ch{m->backendId};
    phys_.setMoverEnabled(ch, active && m->enabled);
    phys_.setCollisionEnabled(ch, !c || c->enabled);
  }
  if (c && c->backendId) phys_.setEnabled(physics::ColliderId{c->backendId}, active && c->enabled);
  if (auto* b = world_.component<RigidBodyComponent>(id, kBody); b && b->backendId)
    phys_.setEnabled(physics::BodyId{b->backendId}, active && b->enabled);
}

void BulletBackend::componentAdded(kv::ObjectId id, kv::ComponentKind kind) {
  if (kind == kCollider) {
    // registered at the next step, once the scene has given it its shape and place
    pending_.push_back(id);
  } else if (kind == kMover) {
    auto* m = world_.component<CharacterMoverComponent>(id, kMover);
    if (auto* c = world_.component<ColliderComponent>(id, kCollider)) removeCollider(id, *c);
    m->backendId = phys_.addCharacter(userOf(id), m->radius, m->height, m->center, world_.worldPosition(id)).value;
    refreshEnabled(id);
  } else if (kind == kBody) {
    auto* b = world_.component<RigidBodyComponent>(id, kBody);
    physics::Shape shape = physics::Shape::box(absScale(world_.worldScale(id)));
    if (auto* c = world_.component<ColliderComponent>(id, kCollider)) {
      shape = colliderShape(id, *c);
      removeCollider(id, *c);
    }
    b->backendId = phys_.addRigidBody(userOf(id), shape, b->mass, poseOf(id)).value;
  }
}

void BulletBackend::componentRemoved(kv::ObjectId id, kv::ComponentKind kind, Component& comp) {
  if (kind == kCollider) {
    removeCollider(id, static_cast<ColliderComponent&>(comp));
  } else if (kind == kMover) {
    auto& m = static_cast<CharacterMoverComponent&>(comp);
    if (m.backendId) phys_.remove(physics::CharacterId{m.backendId});
    m.backendId = 0;
  } else if (kind == kBody) {
    auto& b = static_cast<RigidBodyComponent&>(comp);
    if (b.backendId) phys_.remove(physics::BodyId{b.backendId});
    b.backendId = 0;
  }
}

void BulletBackend::activeChanged(kv::ObjectId id, bool active) {
  if (active) {
    makeDeferred(id);
    // One added since the last step comes in now as well: a level built as it comes on has
    // its walls there for the moves of this very frame, as a level built earlier has.
    addCollider(id, false);
  }
  refreshEnabled(id);
  if (active) syncObject(id);  // it may have moved while it was off (a spike of a level left)
}
void BulletBackend::enabledChanged(kv::ObjectId id, kv::ComponentKind) { refreshEnabled(id); }

void BulletBackend::shapeChanged(kv::ObjectId id, kv::ComponentKind kind) {
  if (kind == kCollider) {
    auto* c = world_.component<ColliderComponent>(id, kCollider);
    if (!c) return;
    if (!c->backendId && !deferred(id)) return;  // still waiting for its first step
    const bool moving = id.slot < colliderInfo_.size() && colliderInfo_[id.slot].moving;
    removeCollider(id, *c);  // the trigger flag may have changed: a new body
    addCollider(id, moving);
    if (auto* m = world_.component<CharacterMoverComponent>(id, kMover); m && m->backendId) refreshEnabled(id);
  } else if (kind == kMover) {
    auto* m = world_.component<CharacterMoverComponent>(id, kMover);
    if (m && m->backendId) phys_.setCharacterShape(physics::CharacterId{m->backendId}, m->radius, m->height, m->center);
  }
}

void BulletBackend::addTorque(kv::ObjectId id, kv::Vec3 torque) {
  if (auto* b = world_.component<RigidBodyComponent>(id, kBody); b && b->backendId)
    phys_.addTorque(physics::BodyId{b->backendId}, torque);
}

void BulletBackend::moveCharacter(kv::ObjectId id, kv::Vec3 displacement, float dt) {
  auto* m = world_.component<CharacterMoverComponent>(id, kMover);
  if (!m || !m->backendId) return;
  const physics::CharacterId ch{m->backendId};
  // The game may have placed the character since the last step (a start point, a revive):
  // the move starts from where the object is.
  const kv::Vec3 at = world_.worldPosition(id);
  if (const physics::CharacterState* st = phys_.character(ch); st && !(st->position == at)) phys_.setPosition(ch, at);
  phys_.move(ch, displacement, dt);
  if (const physics::CharacterState* st = phys_.character(ch)) {
    world_.setWorldPosition(id, st->position);
    m->grounded = st->grounded;
    // The game asks "is it walking": a frame's walk followed by a gravity push the floor
    // stops still counts as walking.
    m->velocity = st->frameVelocity;
  }
}

void BulletBackend::syncCollider(kv::ObjectId id, ColliderComponent& c) {
  ColliderInfo& info = colliderInfo_[id.slot];
  if (info.addedStep == steps_) return;  // registered in this very step, where it is now
  const physics::Pose now = poseOf(id);
  const kv::Vec3 scale = world_.worldScale(id);
  if (now.position == info.pose.position && now.rotation == info.pose.rotation && scale == info.scale) return;
  info.pose = now;
  // A collider that moves after its first step becomes a moving one.
  if (!info.moving && steps_ > info.addedStep + 1) {
    removeCollider(id, c);
    addCollider(id, true);
    return;
  }
  phys_.setPose(physics::ColliderId{c.backendId}, now);
  if (!(scale == info.scale)) {  // a scale tween (the TNT's charge) resizes the shape
    info.scale = scale;
    phys_.setShape(physics::ColliderId{c.backendId}, colliderShape(id, c));
  }
}

void BulletBackend::syncObject(kv::ObjectId id) {
  if (auto* c = world_.component<ColliderComponent>(id, kCollider); c && c->backendId) syncCollider(id, *c);
  if (auto* m = world_.component<CharacterMoverComponent>(id, kMover); m && m->backendId) {
    const physics::CharacterId ch{m->backendId};
    const kv::Vec3 p = world_.worldPosition(id);
    if (const physics::CharacterState* st = phys_.character(ch); st && !(st->position == p)) phys_.setPosition(ch, p);
  }
  if (auto* b = world_.component<RigidBodyComponent>(id, kBody); b && b->backendId)
    phys_.setPose(physics::BodyId{b->backendId}, poseOf(id));
}

void BulletBackend::syncSubtree(kv::ObjectId root) {
  stack_.clear();
  stack_.push_back(root);
  while (!stack_.empty()) {
    const kv::ObjectId id = stack_.back();
    stack_.pop_back();
    const ObjectRecord* r = world_.get(id);
    if (!r || !r->activeInHierarchy) continue;  // switched-off objects are synced when they come back
    // an object moved with its parent in the same step is synced once
    if (syncedAt_.size() <= id.slot) syncedAt_.resize(std::max<std::size_t>(id.slot + 1, world_.slotCount()), 0);
    if (syncedAt_[id.slot] == steps_) continue;
    syncedAt_[id.slot] = steps_;
    syncObject(id);
    for (kv::ObjectId c : world_.get(id)->children) stack_.push_back(c);
  }
}

void BulletBackend::registerPending() {
  // They come in creation order, a level's pieces side by side under their level: a parent's
  // world transform is composed once for the children that follow, which nothing here moves.
  kv::ObjectId parent{};
  WorldTransform parentAt;
  for (kv::ObjectId id : pending_) {
    const ObjectRecord* r = world_.get(id);
    if (!r) continue;
    WorldTransform at{r->localPosition, r->localRotation, r->localScale};
    if (world_.alive(r->parent)) {
      if (!(r->parent == parent)) {
        parent = r->parent;
        parentAt = world_.worldTransform(parent);
      }
      at = parentAt.then(r->localPosition, r->localRotation, r->localScale);
    }
    addCollider(id, false, &at);
  }
  pending_.clear();
}

void BulletBackend::step(float dt, std::vector<ContactEvent>& events) {
  ++steps_;
  registerPending();
  world_.takeMoved(moved_);
  for (kv::ObjectId id : moved_) syncSubtree(id);
  const physics::StepEvents& ev = phys_.step(dt);
  // rigid bodies move under the dynamics: their objects follow
  for (kv::ObjectId id : world_.objectsWith(kBody)) {
    auto* b = world_.component<RigidBodyComponent>(id, kBody);
    if (!b || !b->backendId) continue;
    if (auto pose = phys_.pose(physics::BodyId{b->backendId})) {
      world_.setWorldPosition(id, pose->position);
      world_.setWorldRotation(id, pose->rotation);
    }
    if (auto w = phys_.angularVelocity(physics::BodyId{b->backendId})) b->angularVelocity = *w;
  }
  for (const physics::SolidContactBegin& c : ev.solidContacts) {
    const kv::ObjectId a = objectOf(c.characterUserId), o = objectOf(c.otherUserId);
    if (a.generation && o.generation) events.push_back({ContactEvent::Kind::Solid, a, o});
  }
  for (const physics::TriggerEnter& t : ev.triggerEntries) {
    const kv::ObjectId a = objectOf(t.triggerUserId), o = objectOf(t.otherUserId);
    if (a.generation && o.generation) events.push_back({ContactEvent::Kind::Volume, a, o});
  }
}

}  // namespace engine
