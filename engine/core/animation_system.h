// Animators, step 7 of the frame: each runs the clip graph the content gave it.
#pragma once
#include "engine/core/world.h"

namespace engine {

class AnimationSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  void tick(float scaledDt);

 private:
  void transition(AnimatorComponent& a);
  void stride(kv::ObjectId id, AnimatorComponent& a, const kv::ClipState& state, float step);
  void swing(kv::ObjectId id, ObjectRecord& r, AnimatorComponent& a);

  World& world_;
};

}  // namespace engine
