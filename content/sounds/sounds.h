// The game's sounds: effects and music loops synthesised in code, and the tutorial's voice lines
// spoken by espeak-ng when the game is built. Every clip is mono 16-bit PCM.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sounds {

struct Pcm {
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;
  float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
  bool empty() const { return samples.empty(); }
};

// Receives one plain line per failure (a voice line that could not be read).
using LogSink = std::function<void(std::string_view line)>;

// The clip called `name`, made on first use and kept for the rest of the run. Unknown names and
// voice lines whose file cannot be read give an empty clip (the failure is logged once).
const Pcm& get(std::string_view name, const LogSink& log = {});

// Every clip name with its length in seconds, effects first, then "music_0".."music_3", then
// "tuto_0".."tuto_6". Reads only the voice files' headers: decodes and synthesises nothing.
std::vector<std::pair<std::string, float>> catalogue(const LogSink& log = {});

// The music loops: played looping on the music mixer.
bool isMusic(std::string_view name);

// The music loop for a level: one loop per band of ten levels, the last band open-ended.
std::string musicForLevel(int level);

// The words spoken by voice line `i` (0..6, the tutorial's steps in order); empty outside.
std::string voiceText(int i);
inline constexpr int kVoiceLineCount = 7;

// Makes the clip afresh, bypassing what `get` keeps (timing and determinism checks).
Pcm make(std::string_view name, const LogSink& log = {});

}  // namespace engine::sounds
