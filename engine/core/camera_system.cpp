/*
 * Chooses one virtual camera and brings the brains' objects to it. The first loop places each
 * active camera that has a living target and finds the winner by priority, then by latest
 * activation. The second eases each active brain from its pose at the last change of camera to the
 * winner's present pose. The order matters: brains read the pose that the first loop has just
 * written. With no active camera the brains stay where they are.
 */
#include "engine/core/camera_system.h"

#include <algorithm>

#include "platform/tween.h"

namespace engine {

void CameraSystem::tick(float dt) {
  kv::ObjectId best{};
  int bestPriority = 0;
  std::uint64_t bestSerial = 0;
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::VirtualCamera)) {
    ObjectRecord* r = world_.get(id);
    if (!r) continue;
    auto* v = world_.component<VirtualCameraComponent>(id, kv::ComponentKind::VirtualCamera);
    if (!v) continue;
    const bool active = r->activeInHierarchy && v->enabled;
    if (!active) {
      // Back to 0, so that a camera switched off and on again gets a new, higher serial and wins
      // ties.
      v->activatedSerial = 0;
      continue;
    }
    if (v->activatedSerial == 0) v->activatedSerial = ++activationSerial_;
    if (world_.alive(v->follow)) {
      const kv::Vec3 target = world_.worldPosition(v->follow);
      const kv::Vec3 pos = target + v->followOffset;
      world_.setWorldPosition(id, pos);
      world_.setWorldRotation(id, kv::Quat::lookRotation(target + kv::Vec3{0, 0.8f, 0} - pos));
    }
    if (!best.generation || v->priority > bestPriority || (v->priority == bestPriority && v->activatedSerial > bestSerial)) {
      best = id;
      bestPriority = v->priority;
      bestSerial = v->activatedSerial;
    }
  }
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::CameraBrain)) {
    ObjectRecord* r = world_.get(id);
    if (!r || !r->activeInHierarchy) continue;
    auto* brain = world_.component<CameraBrainComponent>(id, kv::ComponentKind::CameraBrain);
    if (!brain || !brain->enabled || !best.generation) continue;
    const kv::Vec3 targetPos = world_.worldPosition(best);
    const kv::Quat targetRot = world_.worldRotation(best);
    if (!(brain->live == best)) {
      const bool first = !brain->live.generation;
      brain->live = best;
      // Starting from the brain's own pose keeps a change in mid-blend from jumping.
      brain->blendFromPosition = world_.worldPosition(id);
      brain->blendFromRotation = world_.worldRotation(id);
      brain->blendTime = 0;
      // The first camera is cut to: a duration of 0 makes u 1 at once.
      brain->blendDuration = first ? 0 : brain->defaultBlend;
    }
    brain->blendTime += dt;
    const float u = brain->blendDuration > 0 ? std::min(1.0f, brain->blendTime / brain->blendDuration) : 1.0f;
    const float e = kv::evaluate(kv::Ease::InOutSine, u);
    world_.setWorldPosition(id, kv::lerp(brain->blendFromPosition, targetPos, e));
    world_.setWorldRotation(id, kv::slerp(brain->blendFromRotation, targetRot, e));
  }
}

}  // namespace engine
