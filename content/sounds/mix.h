// A mono float buffer that instruments add their notes into. A music loop's buffer wraps: a note
// still ringing at the end of the loop carries on at its start, which is what makes the loop
// join without a seam. An effect's buffer simply ends.
#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/sounds/sounds.h"

namespace engine::sounds {

// What makes one note sound as it does, gain aside: a voice and its settings.
struct NoteKey {
  std::string_view voice;
  std::array<double, 10> shape{};
  // Written out: the web build's library cannot default <=> over string_view and array.
  friend bool operator<(const NoteKey& a, const NoteKey& b) { return std::tie(a.voice, a.shape) < std::tie(b.voice, b.shape); }
  friend bool operator==(const NoteKey& a, const NoteKey& b) { return a.voice == b.voice && a.shape == b.shape; }
};

class Mix {
 public:
  Mix(std::size_t frames, int sampleRate, bool wraps)
      : samples_(frames, 0.0f), sampleRate_(sampleRate), wraps_(wraps) {}

  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return samples_.size(); }
  std::size_t framesFor(double seconds) const { return std::size_t(seconds * sampleRate_ + 0.5); }

  // Adds a note at `start`, scaled by `gain`. `render` fills a buffer with the note at unit gain
  // from its first frame; it runs once per distinct key, since a loop repeats its notes many times.
  template <class Render>
  void stamp(std::size_t start, float gain, const NoteKey& key, Render&& render) {
    auto [kept, fresh] = notes_.try_emplace(key);
    if (fresh) render(kept->second);
    add(start, gain, kept->second);
  }

  // Adds echoes of everything so far, each `delaySeconds` after the last and `feedback` as loud.
  // On a loop the echoes wrap too, so the loop point stays clean.
  void echo(double delaySeconds, float feedback, int repeats);
  // Soft saturation: rounds off the loudest moments so a hit sounds fuller without clipping.
  void saturate(float drive);
  // Fades the last `seconds` to nothing, so an effect never ends on a click.
  void fadeOut(double seconds);
  // Adds another mix of the same length (a send bus with its own echo).
  void add(const Mix& other, float gain);

  // Scales to the wanted peak (below full scale) and rounds to 16 bits. With `rms` set, scales
  // to that average level instead, never past `peak`: loops of different character then play
  // equally loud.
  Pcm toPcm(float peak, float rms = 0.0f) const;

 private:
  void add(std::size_t start, float gain, std::span<const float> note);

  std::vector<float> samples_;
  int sampleRate_;
  bool wraps_;
  std::map<NoteKey, std::vector<float>> notes_;
};

}  // namespace engine::sounds
