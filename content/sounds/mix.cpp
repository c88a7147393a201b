#include "content/sounds/mix.h"

#include <algorithm>
#include <cmath>

namespace engine::sounds {

void Mix::echo(double delaySeconds, float feedback, int repeats) {
  const std::size_t size = samples_.size();
  const std::size_t delay = framesFor(delaySeconds);
  if (size == 0 || delay == 0 || repeats <= 0) return;
  const std::vector<float> dry = samples_;
  float gain = 1.0f;
  for (int r = 1; r <= repeats; ++r) {
    gain *= feedback;
    std::size_t shift = delay * std::size_t(r);
    if (wraps_) {
      shift %= size;
      for (std::size_t i = 0; i < size - shift; ++i) samples_[i + shift] += gain * dry[i];
      for (std::size_t i = size - shift; i < size; ++i) samples_[i + shift - size] += gain * dry[i];
    } else {
      for (std::size_t i = 0; i + shift < size; ++i) samples_[i + shift] += gain * dry[i];
    }
  }
}

void Mix::saturate(float drive) {
  const float norm = 1.0f / std::tanh(drive);
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0.0f) return;
  for (float& s : samples_) s = norm * std::tanh(drive * s / loudest) * loudest;
}

void Mix::fadeOut(double seconds) {
  const std::size_t n = std::min(framesFor(seconds), samples_.size());
  for (std::size_t i = 0; i < n; ++i) samples_[samples_.size() - 1 - i] *= float(i) / float(n);
}

void Mix::add(const Mix& other, float gain) {
  const std::size_t n = std::min(samples_.size(), other.samples_.size());
  for (std::size_t i = 0; i < n; ++i) samples_[i] += gain * other.samples_[i];
}

Pcm Mix::toPcm(float peak) const {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
  Pcm pcm;
  pcm.sampleRate = sampleRate_;
  pcm.samples.resize(samples_.size());
  std::transform(samples_.begin(), samples_.end(), pcm.samples.begin(), [scale](float s) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(s * scale, -32767.0f, 32767.0f)));
  });
  return pcm;
}

}  // namespace engine::sounds
