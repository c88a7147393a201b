// Animators: named parameters that drive an object's procedural clips.
//
// The content describes an animator's clips as a small state machine (ClipGraph): its states,
// what each shows, and the transitions between them on its parameters. The engine only runs
// what it is given: once a frame, after the tweens, the first transition that applies fires
// (a trigger it tests is consumed then), and the state's clip plays on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace kv {

// What a state shows. The hosts draw Stride, Topple, Hop and Fade; the engine moves Swing.
enum class Motion : std::uint8_t {
  Still,   // parameters only, nothing moves
  Stride,  // a walk cycle that bobs and leans with the state's drive (0 standing, 1 full stride)
  Topple,  // falls over forwards and stays down
  Hop,     // hops and turns on the spot
  Swing,   // back and forth along a local axis (setSwing); its pace follows the playback speed
  Fade,    // fades from whole to nothing over `fadeSeconds` (a UI element and what it holds)
};

struct ClipState {
  std::string name;
  Motion motion = Motion::Still;
  std::string drive;  // Stride: the float parameter it follows (clamped to 0..1)
  // Stride: the cycle turns at `pace + pacePerDrive * drive` radians per second, a footfall
  // every half turn; from a drive of `footfallFrom` on, each footfall calls `footfall`, an
  // operation of the object's own behaviours (those that have it), as an animation event does.
  float pace = 6, pacePerDrive = 5;
  std::string footfall;
  float footfallFrom = 0.25f;
  float fadeSeconds = 1;  // Fade
};

struct ClipTransition {
  enum class When : std::uint8_t { Trigger, BoolTrue, BoolFalse };
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // a state index, or any state (itself included: it starts again)
  int to = 0;
  When when = When::Trigger;
  std::string param;
};

struct ClipGraph {
  std::vector<ClipState> states;            // the first is where the animator starts
  std::vector<ClipTransition> transitions;  // tried in order; one fires a frame at most
  int stateNamed(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
      if (states[i].name == name) return static_cast<int>(i);
    return -1;
  }
};

inline ClipState clipState(std::string name, Motion motion, float fadeSeconds = 1) {
  ClipState s;
  s.name = std::move(name);
  s.motion = motion;
  s.fadeSeconds = fadeSeconds;
  return s;
}

// One state that plays a single motion: a swing, a fade.
inline ClipGraph singleClip(std::string name, Motion motion, float fadeSeconds = 1) {
  ClipGraph g;
  g.states.push_back(clipState(std::move(name), motion, fadeSeconds));
  return g;
}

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
  // Scene building: the clips this animator plays (copies of the object share them); it starts
  // in the first state.
  void setClips(ClipGraph clips) const;
  std::string_view state() const;                   // the current state's name, empty without clips
  // The Swing motion: along a local axis, `amplitude` each way, one cycle per `period` seconds
  // at playback speed 1 (scene building).
  void setSwing(Vec3 axis, float amplitude, float period) const;
 private:
  Object obj_;
};

}  // namespace kv
