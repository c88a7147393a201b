// Audio: clips, one audio player per object, and mixers with exposed float parameters.
// Players run on game time: a clip started at time scale 0 does not advance.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace kv {

// A sound asset, known by name with its length. An empty clip has id 0.
class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::uint32_t id) : id_(id) {}
  static AudioClip named(std::string_view name);                                       // registered clip, or empty
  static AudioClip define(std::string name, float lengthSeconds, bool music = false);  // content
  explicit operator bool() const { return id_ != 0; }
  std::uint32_t id() const { return id_; }
  const std::string& name() const;
  float length() const;
  bool operator==(const AudioClip&) const = default;

 private:
  std::uint32_t id_ = 0;
};

// Where a player's output goes: "Music" or "SFX" (each a mixer), or the master.
class AudioMixer {
 public:
  AudioMixer() = default;
  explicit AudioMixer(std::uint32_t id) : id_(id) {}
  static AudioMixer named(std::string_view name);  // created on first use
  explicit operator bool() const { return id_ != 0; }
  bool setFloat(std::string_view parameter, float value) const;  // false if not exposed
  float getFloat(std::string_view parameter) const;
  void expose(std::string parameter, float initial) const;  // scene building
  const std::string& name() const;

 private:
  std::uint32_t id_ = 0;
};

class AudioPlayer {
 public:
  static constexpr ComponentKind kind = ComponentKind::AudioPlayer;
  AudioPlayer() = default;
  explicit AudioPlayer(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }

  AudioClip clip() const;
  void setClip(AudioClip clip) const;
  void play() const;                                            // the clip from its start (replaces what sounds)
  void playOneShot(AudioClip clip, float volume = 1.0f) const;  // over what is sounding
  void stop() const;
  void pause() const;
  void resume() const;     // after pause
  bool isPlaying() const;  // the clip or a one-shot still sounding
  bool isPaused() const;
  void setLoop(bool loop) const;
  void setVolume(float volume) const;
  void setMixer(AudioMixer mixer) const;
  void setSpatial(bool spatial) const;  // positioned in 3D at the object
 private:
  Object obj_;
};

}  // namespace kv
