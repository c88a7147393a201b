// The value types the physics world is built from: where a body is, and what shape it has.
// Sizes are world sizes: the engine multiplies in its objects' scale before passing them.
#pragma once
#include <cstdint>

#include "platform/math.h"

namespace engine::physics {

using kv::Quat;
using kv::Vec3;

struct Pose {
  Vec3 position{};
  Quat rotation{};
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// A collision shape in its object's space: `centre` is the offset of the shape's middle from the
// object's position, turned with the object. Negative sizes (a mirrored scale) count as positive.
struct Shape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size{1, 1, 1};   // box: full size along x, y, z
  float radius = 0.5f;  // sphere and capsule
  float height = 2.0f;  // capsule: total height along y, both caps included
  Vec3 centre{};

  static constexpr Shape box(Vec3 size, Vec3 centre = {}) { return {ShapeKind::Box, size, 0.5f, 2.0f, centre}; }
  static constexpr Shape sphere(float radius, Vec3 centre = {}) { return {ShapeKind::Sphere, {}, radius, 0.0f, centre}; }
  static constexpr Shape capsule(float radius, float height, Vec3 centre = {}) {
    return {ShapeKind::Capsule, {}, radius, height, centre};
  }
};

}  // namespace engine::physics
