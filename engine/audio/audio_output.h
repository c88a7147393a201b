// The windowed game's sound output, on OpenAL Soft: clips uploaded once, a fixed pool of voices,
// a listener, and per-bus volumes in decibels.
//
// Without a sound device the output logs one line when opened and every call after that is a
// silent no-op: play gives an empty voice, and nothing reports playing.
//
// Calls come from the main thread. Only one output with a device should exist at a time (OpenAL
// has one current context per process). Everything after set-up is allocation-free.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_types.h"

namespace engine::audio {

using LogSink = std::function<void(std::string_view line)>;

class AudioOutput {
 public:
  static constexpr int kVoiceCount = 32;

  // The system's sound device (`deviceName` null: the default one).
  static std::unique_ptr<AudioOutput> open(LogSink log, const char* deviceName = nullptr);
  // No device at all: renders into memory on request, at `sampleRate`, in stereo (tests).
  static std::unique_ptr<AudioOutput> openLoopback(LogSink log, int sampleRate = 44100);
  // Never makes a sound.
  static std::unique_ptr<AudioOutput> silent();

  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool hasDevice() const;

  // clips
  // Uploads a clip once; the same name again gives the first upload's id.
  ClipId addClip(std::string_view name, ClipSamples clip);
  ClipId clip(std::string_view name) const;  // 0 if never added

  // voices
  // Starts `clip` on a free voice. With every voice busy the oldest sound that does not loop
  // makes way; if all of them loop, nothing plays and the voice is empty.
  Voice play(ClipId clip, const PlayRequest& request);
  void stop(Voice voice);
  void pause(Voice voice);
  void resume(Voice voice);
  bool isPlaying(Voice voice) const;  // sounding, or held only by a freeze (paused: false)
  bool isPaused(Voice voice) const;
  void setGain(Voice voice, float gain);
  void setPosition(Voice voice, Position position);
  void setLooping(Voice voice, bool loop);

  // Holds every voice where it is (game time at scale 0): sounds started meanwhile wait at their
  // start; thawing carries on. A voice paused on its own stays paused after the thaw.
  void setFrozen(bool frozen);

  // listener and volumes
  void setListener(Position position, Position forward, Position up);
  void setBusDecibels(Bus bus, float decibels);  // -80 and below: silent

  // A loopback output's next `frames` stereo frames, interleaved left/right. False (and `out`
  // untouched) for any other output.
  bool render(float* out, int frames);

  struct State;

 private:
  explicit AudioOutput(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;  // empty when silent
};

}  // namespace engine::audio
