// A mono float buffer that instruments add their notes into. A music loop's buffer wraps: a note
// still ringing at the end of the loop carries on at its start, which is what makes the loop
// join without a seam. An effect's buffer simply ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/sounds/sounds.h"

namespace engine::sounds {

class Mix {
 public:
  Mix(std::size_t frames, int sampleRate, bool wraps)
      : samples_(frames, 0.0f), sampleRate_(sampleRate), wraps_(wraps) {}

  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return samples_.size(); }
  std::size_t framesFor(double seconds) const { return std::size_t(seconds * sampleRate_ + 0.5); }

  // Writes a note sample by sample from `start` on.
  class Writer {
   public:
    Writer(Mix& mix, std::size_t start)
        : data_(mix.samples_.data()), size_(mix.samples_.size()), index_(start % size_), wraps_(mix.wraps_),
          ended_(!mix.wraps_ && start >= size_) {}
    void add(float value) {
      if (ended_) return;
      data_[index_] += value;
      if (++index_ == size_) {
        index_ = 0;
        ended_ = !wraps_;
      }
    }
    bool ended() const { return ended_; }
   private:
    float* data_;
    std::size_t size_;
    std::size_t index_;
    bool wraps_;
    bool ended_;
  };
  Writer writer(std::size_t start) { return Writer(*this, start); }

  // Adds echoes of everything so far, each `delaySeconds` after the last and `feedback` as loud.
  // On a loop the echoes wrap too, so the loop point stays clean.
  void echo(double delaySeconds, float feedback, int repeats);

  // Soft saturation: rounds off the loudest moments so a hit sounds fuller without clipping.
  void saturate(float drive);
  // Fades the last `seconds` to nothing, so an effect never ends on a click.
  void fadeOut(double seconds);
  // Adds another mix of the same length (a send bus with its own echo).
  void add(const Mix& other, float gain);

  // Scales to the wanted peak (below full scale) and rounds to 16 bits.
  Pcm toPcm(float peak) const;

 private:
  std::vector<float> samples_;
  int sampleRate_;
  bool wraps_;
};

}  // namespace engine::sounds
