// Mirrors the engine's audio players and mixers onto the sound output: what the model says
// is sounding, the speakers play, positioned at its object, with the listener at the camera.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"

namespace engine::bridge {

class AudioBridge : public FrameSystem {
 public:
  // `samples` gives the sound of a clip by name (empty span when it has none).
  using SampleSource = std::function<audio::ClipSamples(std::string_view clip)>;
  AudioBridge(audio::AudioOutput& out, Engine& engine, SampleSource samples);

  void afterFrame(float scaledDt) override;
  void sceneUnloaded() override;

 private:
  struct Mirror {
    std::uint32_t playSerial = 0, oneShotSerial = 0;
    audio::Voice main;
    std::vector<audio::Voice> oneShots;
    bool paused = false;
  };
  audio::ClipId clipFor(kv::AudioClip clip);
  audio::Bus busFor(const AudioPlayerComponent& p);

  audio::AudioOutput& out_;
  Engine& engine_;
  SampleSource samples_;
  std::unordered_map<std::uint32_t, audio::ClipId> clips_;  // by kv::AudioClip id
  std::unordered_map<std::uint64_t, Mirror> mirrors_;       // by object (slot, generation)
};

}  // namespace engine::bridge
