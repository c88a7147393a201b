// What a phone's shell around the game needs to know of it, read from the scene each frame:
// whether a level is being played or the menu is up (the screen is kept awake in play), whether
// the effects can be heard, and the moments of a death and of a win (a short vibration). It
// only watches: the game's classes are not told and nothing in the scene is changed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/core/engine.h"

namespace engine::bridge {

enum class PlayMoment { Death, Win };

struct PlayMomentsListener {
  std::function<void(bool playing)> playing;  // called when it changes, and once at the start
  std::function<void(bool audible)> sound;    // likewise
  std::function<void(PlayMoment)> moment;
};

class PlayMoments : public FrameSystem {
 public:
  PlayMoments(Engine& engine, PlayMomentsListener listener);

  void afterFrame(float scaledDt) override;
  void sceneUnloaded() override;

 private:
  bool levelPlayed() const;
  bool effectsAudible();

  Engine& engine_;
  PlayMomentsListener listener_;
  std::optional<bool> playing_, audible_;
  struct Seen {
    int state = 0;  // the first state, where every animator starts
    float stateTime = 0;
  };
  std::unordered_map<std::uint64_t, Seen> seen_;  // by object (slot, generation)
};

}  // namespace engine::bridge
