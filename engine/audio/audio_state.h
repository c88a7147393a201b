// What an output with a device keeps: the OpenAL objects and each voice slot's bookkeeping.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define KARVELO_AL_LOOPBACK 1
#else
// emscripten's OpenAL (WebAudio) has no extension header: no loopback device there.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine::audio {

enum class Phase : std::uint8_t { Idle, Playing, Paused };

struct Slot {
  ALuint source = 0;
  std::uint32_t generation = 0;  // 0 until first used: no handle names an unused slot
  Phase phase = Phase::Idle;     // as the game sees it; a freeze does not change it
  Bus bus = Bus::Effects;
  bool loop = false;
  float gain = 1.0f;
  std::uint64_t started = 0;  // start order, to find the oldest sound
};

struct AudioOutput::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback outputs only
  LogSink log;
  std::array<Slot, kVoiceCount> slots{};
  std::size_t slotCount = 0;  // sources the device gave us
  std::vector<ALuint> buffers;  // clip id - 1
  std::map<std::string, ClipId, std::less<>> clipsByName;
  std::array<float, kBusCount> busGain{1.0f, 1.0f, 1.0f};
  bool frozen = false;
  std::uint64_t starts = 0;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State();

  // Creates the voices and sets the world's hearing; false if not one voice could be made.
  bool prepare();
  Slot* slotFor(Voice voice);
  const Slot* slotFor(Voice voice) const;
  // The slot's phase, counting a sound that has run out as idle.
  Phase phaseOf(const Slot& slot) const;
  void settle(Slot& slot) { slot.phase = phaseOf(slot); }
  void applyGain(const Slot& slot) const;
};

}  // namespace engine::audio
