/*
 * Sums notes into one float buffer, shapes it in place, and converts it to 16-bit samples. The
 * template `stamp` passes its rendered notes to the private `add`, which handles the loop point.
 * Order matters: `echo` repeats only what is already in the buffer, and `saturate` and `toPcm`
 * scale by the loudest sample they find.
 */
#include "content/sounds/mix.h"

#include <algorithm>
#include <cmath>

namespace engine::sounds {

void Mix::add(std::size_t start, float gain, std::span<const float> note) {
  const std::size_t size = samples_.size();
  if (size == 0) return;
  if (!wraps_) {
    for (std::size_t i = 0; start + i < size && i < note.size(); ++i) samples_[start + i] += gain * note[i];
    return;
  }
  // With 10 frames, a 5-frame note at 8 fills 8 and 9, then 0 to 2. A note longer than the loop
  // laps again.
  std::size_t at = start % size;
  while (!note.empty()) {
    const std::size_t run = std::min(note.size(), size - at);
    for (std::size_t i = 0; i < run; ++i) samples_[at + i] += gain * note[i];
    note = note.subspan(run);
    at = 0;
  }
}

void Mix::echo(double delaySeconds, float feedback, int repeats) {
  const std::size_t size = samples_.size();
  const std::size_t delay = framesFor(delaySeconds);
  if (size == 0 || delay == 0 || repeats <= 0) return;
  // Repeats read this copy, so repeat r has gain feedback^r; reading the live buffer would echo
  // the echoes.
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
  // This factor brings the loudest sample back to its old level, so only the quieter ones rise.
  // `drive` must not be zero.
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

Pcm Mix::toPcm(float peak, float rms) const {
  float loudest = 0.0f;
  double energy = 0.0;
  for (float s : samples_) {
    loudest = std::max(loudest, std::fabs(s));
    energy += double(s) * s;
  }
  float scale = loudest > 0.0f ? peak / loudest : 0.0f;
  // The smaller scale wins: 0.6 from the peak and 0.4 from the average gives 0.4.
  if (rms > 0.0f && energy > 0.0) scale = std::min(scale, float(rms / std::sqrt(energy / double(samples_.size()))));
  scale *= 32767.0f;
  Pcm pcm;
  pcm.sampleRate = sampleRate_;
  pcm.samples.resize(samples_.size());
  std::transform(samples_.begin(), samples_.end(), pcm.samples.begin(),
                 [scale](float s) { return static_cast<std::int16_t>(std::lrint(std::clamp(s * scale, -32767.0f, 32767.0f))); });
  return pcm;
}

}  // namespace engine::sounds
