// The camera's view volume as six planes, for dropping what cannot be seen before it
// reaches the GPU.
#pragma once
#include "engine/render/mat4.h"

namespace engine::render {

class Frustum {
 public:
  Frustum() = default;
  // From a world-to-clip matrix; `eye` and `maxDistance` add a distance limit (0: none).
  Frustum(const Mat4& viewProjection, kv::Vec3 eye, float maxDistance);

  bool sphereVisible(kv::Vec3 centre, float radius) const;
  bool boxVisible(kv::Vec3 lo, kv::Vec3 hi) const;

 private:
  float planes_[6][4] = {};
  kv::Vec3 eye_{};
  float maxDistance_ = 0;
};

}  // namespace engine::render
