// A collision shape kept inside its body's record, so building or resizing one allocates
// nothing. Every shape the game uses is convex, which the distance and sweep queries rely on.
#pragma once
#include <variant>

#include <btBulletCollisionCommon.h>

#include "engine/physics/shapes.h"

namespace engine::physics {

class ShapeStorage {
 public:
  ShapeStorage() = default;
  ShapeStorage(const ShapeStorage&) = delete;
  ShapeStorage& operator=(const ShapeStorage&) = delete;

  // Replaces the shape in place; false (and nothing built) for sizes that are not finite.
  bool build(const Shape& shape);
  btConvexShape* get();
  const btConvexShape* get() const;
  ShapeKind kind() const { return kind_; }
  Vec3 centre() const { return centre_; }
  // How far the shape reaches from its middle in any direction, however it is turned.
  btScalar reach() const { return reach_; }

 private:
  std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape> shape_;
  ShapeKind kind_ = ShapeKind::Box;
  Vec3 centre_{};
  btScalar reach_ = 0;
};

}  // namespace engine::physics
