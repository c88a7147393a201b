// The small value types of the sound output: buses, clips, voices and how to play them.
#pragma once
#include <cstdint>
#include <span>

namespace engine::audio {

// Where a voice's output goes. Music and Effects each have their own volume; Master scales both.
enum class Bus : std::uint8_t { Master, Music, Effects };
inline constexpr int kBusCount = 3;

// A clip uploaded to the output. 0 is no clip.
struct ClipId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const ClipId&) const = default;
};

// One sounding clip. A voice whose sound ended, or whose slot was taken for a newer sound, stays
// a harmless handle: it reports not playing, and calls through it do nothing.
struct Voice {
  std::uint32_t slot = 0;        // 1-based; 0 is no voice
  std::uint32_t generation = 0;  // which use of the slot
  explicit operator bool() const { return slot != 0; }
  bool operator==(const Voice&) const = default;
};

struct Position {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Mono 16-bit samples to upload.
struct ClipSamples {
  std::span<const std::int16_t> samples;
  int sampleRate = 44100;
};

struct PlayRequest {
  Bus bus = Bus::Effects;
  float gain = 1.0f;
  bool loop = false;
  // Heard from `position` in the world, fading with distance; otherwise centred at full level.
  bool positioned = false;
  Position position{};
  float referenceDistance = 8.0f;  // metres within which a positioned sound is at full level
};

}  // namespace engine::audio
