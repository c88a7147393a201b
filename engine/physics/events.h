// What the physics reports: contacts that began during a step, and ray hits.
#pragma once
#include <vector>

#include "engine/physics/handles.h"
#include "engine/physics/shapes.h"

namespace engine::physics {

// A character's capsule began touching a solid collider or rigid body: its move was stopped by
// it, or the obstacle moved onto it. A touch that goes on is reported once.
struct SolidContactBegin {
  UserId characterUserId = kNoUser;
  UserId otherUserId = kNoUser;
};

// A collider, rigid body or character capsule began overlapping a trigger volume.
struct TriggerEnter {
  UserId triggerUserId = kNoUser;
  UserId otherUserId = kNoUser;
};

// Gathered by one step, in a stable order (characters, then triggers, each by creation order);
// valid until the next step. The buffers are reused from step to step.
struct StepEvents {
  std::vector<SolidContactBegin> solidContacts;
  std::vector<TriggerEnter> triggerEntries;
};

struct RayHit {
  UserId userId = kNoUser;
  Vec3 point{};
  Vec3 normal{};       // out of the surface hit, unit length
  float fraction = 0;  // along from → to, 0 to 1
};

}  // namespace engine::physics
