/*
 * Culls spheres and boxes against six planes that are positive on the inside, then against an
 * optional distance from the eye; a shape just outside a corner may still pass.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace engine::render {

Frustum::Frustum(const Mat4& vp, kv::Vec3 eye, float maxDistance) : eye_(eye), maxDistance_(maxDistance) {
  // Gribb-Hartmann: each plane is the last row of the matrix plus or minus another row.
  for (int i = 0; i < 3; ++i) {
    for (int side = 0; side < 2; ++side) {
      float* p = planes_[i * 2 + side];
      const float sign = side == 0 ? 1.0f : -1.0f;
      // Inside means -w <= x <= w, so w + x and w - x are both at least 0 there; y and z likewise.
      for (int c = 0; c < 4; ++c) p[c] = vp.at(3, c) + sign * vp.at(i, c);
      // Unit normals turn a plane's result into a distance, which sphereVisible compares with the
      // radius.
      const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0) {
        for (int c = 0; c < 4; ++c) p[c] /= len;
      }
    }
  }
}

bool Frustum::sphereVisible(kv::Vec3 c, float r) const {
  for (const auto& p : planes_) {
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  }
  if (maxDistance_ > 0) {
    const float limit = maxDistance_ + r;
    if (kv::lengthSquared(c - eye_) > limit * limit) return false;
  }
  return true;
}

bool Frustum::boxVisible(kv::Vec3 lo, kv::Vec3 hi) const {
  for (const auto& p : planes_) {
    // The corner furthest along the normal: if even that is behind the plane, the whole box is.
    const kv::Vec3 far{p[0] >= 0 ? hi.x : lo.x, p[1] >= 0 ? hi.y : lo.y, p[2] >= 0 ? hi.z : lo.z};
    if (p[0] * far.x + p[1] * far.y + p[2] * far.z + p[3] < 0) return false;
  }
  if (maxDistance_ > 0) {
    // The eye clamped to the box; an eye inside gives distance 0.
    const kv::Vec3 nearest{std::fmax(lo.x, std::fmin(eye_.x, hi.x)), std::fmax(lo.y, std::fmin(eye_.y, hi.y)),
                           std::fmax(lo.z, std::fmin(eye_.z, hi.z))};
    if (kv::lengthSquared(nearest - eye_) > maxDistance_ * maxDistance_) return false;
  }
  return true;
}

}  // namespace engine::render
