// Post-processing: a volume whose profile may hold a motion-blur effect.
#pragma once
#include "platform/scene.h"

namespace kv {

class MotionBlur {
 public:
  MotionBlur() = default;
  explicit MotionBlur(Object volume) : obj_(volume) {}
  explicit operator bool() const;  // the profile holds the effect
  bool active() const;
  void setActive(bool on) const;
  float intensity() const;

 private:
  Object obj_;
};

class PostVolume {
 public:
  static constexpr ComponentKind kind = ComponentKind::PostVolume;
  PostVolume() = default;
  explicit PostVolume(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  MotionBlur motionBlur() const;              // empty when the profile has none
  void addMotionBlur(float intensity) const;  // scene building
 private:
  Object obj_;
};

}  // namespace kv
