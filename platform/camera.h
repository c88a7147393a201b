// Cameras: the main camera, the virtual cameras of the rig, and the rig's brain that
// blends the main camera toward the live virtual camera.
#pragma once
#include "platform/scene.h"

namespace kv {

class Camera {
 public:
  static constexpr ComponentKind kind = ComponentKind::Camera;
  Camera() = default;
  explicit Camera(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  static Camera main();  // the active camera tagged "MainCamera"
  Vec3 forward() const;
  Vec3 right() const;
  void setFieldOfView(float degrees) const;
  float fieldOfView() const;

 private:
  Object obj_;
};

// A virtual camera: when its object is active and it has the highest priority, the brain
// moves the main camera to it. With a follow target it keeps its offset to that target.
class VirtualCamera {
 public:
  static constexpr ComponentKind kind = ComponentKind::VirtualCamera;
  VirtualCamera() = default;
  explicit VirtualCamera(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  Object follow() const;
  void setFollow(Object target) const;
  void setFollowOffset(Vec3 offset) const;  // scene building: where it sits from the target
  int priority() const;
  void setPriority(int priority) const;

 private:
  Object obj_;
};

class CameraBrain {
 public:
  static constexpr ComponentKind kind = ComponentKind::CameraBrain;
  CameraBrain() = default;
  explicit CameraBrain(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  float defaultBlend() const;  // seconds of a camera change
  void setDefaultBlend(float seconds) const;
  Object liveCamera() const;  // the virtual camera in charge
 private:
  Object obj_;
};

}  // namespace kv
