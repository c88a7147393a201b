// How a note's level rises and falls.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::sounds {

// -60 dB, where a fading note is cut off.
inline constexpr float kSilence = 0.001f;

// Per-frame factor that fades a level by 60 dB over `seconds`.
inline float fadeFactor(double seconds, int rate) {
  return float(std::exp(std::log(double(kSilence)) / std::max(1.0, seconds * rate)));
}

// Linear attack, held level, then an exponential release of 60 dB.
class Envelope {
 public:
  Envelope(int rate, double attack, double hold, double release)
      : attackFrames_(std::max<std::size_t>(1, std::size_t(attack * rate))),
        holdFrames_(std::max(attackFrames_, std::size_t(hold * rate))),
        releaseFrames_(std::size_t(release * rate)),
        fade_(fadeFactor(release, rate)) {}
  std::size_t frames() const { return holdFrames_ + releaseFrames_; }
  float next() {
    const std::size_t i = frame_++;
    if (i < attackFrames_) return level_ = float(i) / float(attackFrames_);
    if (i < holdFrames_) return level_ = 1.0f;
    return level_ *= fade_;
  }

 private:
  std::size_t attackFrames_;
  std::size_t holdFrames_;
  std::size_t releaseFrames_;
  float fade_;
  std::size_t frame_ = 0;
  float level_ = 0.0f;
};

}  // namespace engine::sounds
