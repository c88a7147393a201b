// Animators: named parameters that drive an object's procedural clips.
#pragma once
#include <string_view>

#include "platform/scene.h"

namespace kv {

// The clip set an animator plays; content picks one per animator.
enum class ClipSet : std::uint8_t {
  None,        // parameters only
  Character,   // idle/walk on "Blend", "death" and "Revive" triggers, "Win" bool
  Hazard,      // a looping motion whose speed follows the playback speed ("Bakara")
  Slide,       // the power-up group's slide-away (moveDown)
  FadeOut,     // a text fade-out (the tutorial label)
  Explode,     // the TNT trap's charge
};

class Animator {
 public:
  static constexpr ComponentKind kind = ComponentKind::Animator;
  Animator() = default;
  explicit Animator(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }

  float getFloat(std::string_view name) const;
  void setFloat(std::string_view name, float value) const;
  // Move the float toward `target`, smoothed with a damping time, over `deltaTime`.
  void setFloat(std::string_view name, float target, float dampTime, float deltaTime) const;
  bool getBool(std::string_view name) const;
  void setBool(std::string_view name, bool value) const;
  void setTrigger(std::string_view name) const;
  void resetTrigger(std::string_view name) const;
  bool isTriggerSet(std::string_view name) const;   // set and not yet consumed by a clip
  float speed() const;                              // playback speed, 1 by default
  void setSpeed(float speed) const;
  bool enabled() const;
  void setEnabled(bool enabled) const;
  void setClipSet(ClipSet clips) const;             // scene building
  // The Hazard clip: a swing along a local axis, `amplitude` each way, one cycle per `period`
  // seconds at playback speed 1 (scene building).
  void setSwing(Vec3 axis, float amplitude, float period) const;
 private:
  Object obj_;
};

}  // namespace kv
