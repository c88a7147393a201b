#include "engine/physics/bullet/shape_storage.h"

#include "engine/physics/bullet/convert.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Below this a size is treated as this: Bullet's shapes need some thickness to find normals.
constexpr float kThinnest = 0.001f;

float extent(float size) { return std::max(std::fabs(size), kThinnest); }

}  // namespace

bool ShapeStorage::build(const Shape& shape) {
  if (!isFinite(shape.size) || !isFinite(shape.centre) || !std::isfinite(shape.radius) || !std::isfinite(shape.height)) {
    return false;
  }
  switch (shape.kind) {
    case ShapeKind::Box: {
      const btVector3 half(extent(shape.size.x) / 2, extent(shape.size.y) / 2, extent(shape.size.z) / 2);
      // Bullet keeps the rounding margin of a thin box below a tenth of its thinnest side.
      shape_.emplace<btBoxShape>(half);
      reach_ = half.length();
      break;
    }
    case ShapeKind::Sphere:
      shape_.emplace<btSphereShape>(extent(shape.radius));
      reach_ = extent(shape.radius);
      break;
    case ShapeKind::Capsule: {
      const float radius = extent(shape.radius);
      const float straight = std::max(std::fabs(shape.height) - 2 * radius, 0.0f);
      shape_.emplace<btCapsuleShape>(radius, straight);
      reach_ = radius + straight / 2;
      break;
    }
  }
  kind_ = shape.kind;
  centre_ = shape.centre;
  return true;
}

btConvexShape* ShapeStorage::get() {
  return std::visit(
      [](auto& s) -> btConvexShape* {
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, std::monostate>) {
          return nullptr;
        } else {
          return &s;
        }
      },
      shape_);
}

const btConvexShape* ShapeStorage::get() const { return const_cast<ShapeStorage*>(this)->get(); }

}  // namespace engine::physics
