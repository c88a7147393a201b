// Between the game's vectors and rotations and Bullet's.
#pragma once
#include <btBulletCollisionCommon.h>

#include "engine/physics/shapes.h"

namespace engine::physics {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Where the shape sits in the world: the pose moved by the shape's centre, turned with it.
inline btTransform shapeTransform(const Pose& pose, Vec3 centre) {
  const Quat rotation = kv::normalized(pose.rotation);
  return btTransform(toBullet(rotation), toBullet(pose.position + rotation.rotate(centre)));
}

// The object's pose back from where its shape sits.
inline Pose objectPose(const btTransform& shape, Vec3 centre) {
  const Quat rotation = fromBullet(shape.getRotation());
  return {fromBullet(shape.getOrigin()) - rotation.rotate(centre), rotation};
}

}  // namespace engine::physics
