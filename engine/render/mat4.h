// Column-major 4x4 matrices for the renderer, in the game's frame: left-handed, y up,
// z forward. Clip space is OpenGL's (depth -1..1), screen x right and y up.
#pragma once
#include <cmath>

#include "platform/math.h"

namespace engine::render {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
        r.at(row, c) = s;
      }
    }
    return r;
  }

  kv::Vec3 transformPoint(kv::Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  kv::Vec3 transformDirection(kv::Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }
  kv::Vec3 translation() const { return {at(0, 3), at(1, 3), at(2, 3)}; }

  // Translation * rotation * scale: the usual object pose.
  static Mat4 pose(kv::Vec3 position, kv::Quat rotation, kv::Vec3 scale) {
    const kv::Vec3 x = rotation.rotate({scale.x, 0, 0});
    const kv::Vec3 y = rotation.rotate({0, scale.y, 0});
    const kv::Vec3 z = rotation.rotate({0, 0, scale.z});
    Mat4 r;
    r.m[0] = x.x;
    r.m[1] = x.y;
    r.m[2] = x.z;
    r.m[4] = y.x;
    r.m[5] = y.y;
    r.m[6] = y.z;
    r.m[8] = z.x;
    r.m[9] = z.y;
    r.m[10] = z.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
  }

  // World to view for a camera at `position` looking along rotation.forward().
  static Mat4 view(kv::Vec3 position, kv::Quat rotation) {
    const kv::Vec3 r = rotation.right(), u = rotation.up(), f = rotation.forward();
    Mat4 v;
    v.at(0, 0) = r.x;
    v.at(0, 1) = r.y;
    v.at(0, 2) = r.z;
    v.at(0, 3) = -kv::dot(r, position);
    v.at(1, 0) = u.x;
    v.at(1, 1) = u.y;
    v.at(1, 2) = u.z;
    v.at(1, 3) = -kv::dot(u, position);
    v.at(2, 0) = f.x;
    v.at(2, 1) = f.y;
    v.at(2, 2) = f.z;
    v.at(2, 3) = -kv::dot(f, position);
    return v;
  }

  // Vertical field of view in degrees; view z (forward) maps to depth.
  static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    const float t = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
    Mat4 p;
    p.m[0] = t / aspect;
    p.m[5] = t;
    p.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    p.m[11] = 1.0f;
    p.m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    p.m[15] = 0.0f;
    return p;
  }
};

}  // namespace engine::render
