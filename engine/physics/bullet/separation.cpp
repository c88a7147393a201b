/*
 * Measures how far apart two posed convex shapes are with one run of Bullet's GJK detector, using
 * solvers made afresh for each call.
 */
#include "engine/physics/bullet/separation.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::physics {

Separation separation(const btConvexShape& a, const btTransform& at, const btConvexShape& b, const btTransform& bt) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector detector(&a, &b, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = at;
  input.m_transformB = bt;
  btPointCollector out;
  detector.getClosestPoints(input, out, nullptr);
  Separation result;
  // Without a usable normal the result stays at its defaults, so check `found` before reading a
  // distance of 0 as touching.
  if (!out.m_hasResult || out.m_normalOnBInWorld.fuzzyZero()) return result;
  result.found = true;
  result.distance = out.m_distance;
  result.normal = out.m_normalOnBInWorld.normalized();
  return result;
}

}  // namespace engine::physics
