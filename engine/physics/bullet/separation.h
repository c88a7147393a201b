// Exact distance between two convex shapes (GJK, with EPA once they overlap).
#pragma once
#include <btBulletCollisionCommon.h>

namespace engine::physics {

struct Separation {
  bool found = false;
  btScalar distance = 0;      // negative: overlapping by that depth
  btVector3 normal{0, 0, 0};  // unit, from b toward a: the way out for a
};

Separation separation(const btConvexShape& a, const btTransform& at, const btConvexShape& b, const btTransform& bt);

}  // namespace engine::physics
