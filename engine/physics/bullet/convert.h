// Between the game's vectors and rotations and Bullet's.
#pragma once
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/shapes.h"

namespace engine::physics {

// Bullet's bounds tree does not survive a NaN or an infinity; such input is refused at the door.
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const Pose& p) {
  return isFinite(p.position) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) &&
         std::isfinite(p.rotation.w);
}

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Where the shape sits in the world: the pose moved by the shape's centre, turned with it.
// Bullet makes a proper rotation of a quaternion of any length but zero, so a rotation that has
// drifted from unit length needs no normalising here.
inline btTransform shapeTransform(const Pose& pose, Vec3 centre) {
  btQuaternion rotation = toBullet(pose.rotation);
  if (!(rotation.length2() > 1e-12f)) rotation = btQuaternion::getIdentity();
  btTransform at(rotation, toBullet(pose.position));
  if (centre != Vec3{}) at.getOrigin() += at.getBasis() * toBullet(centre);
  return at;
}

// The object's pose back from where its shape sits.
inline Pose objectPose(const btTransform& shape, Vec3 centre) {
  const Quat rotation = fromBullet(shape.getRotation());
  return {fromBullet(shape.getOrigin()) - rotation.rotate(centre), rotation};
}

}  // namespace engine::physics
