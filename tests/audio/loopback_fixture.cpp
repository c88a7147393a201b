/*
 * Opens a fresh loopback output before each test, keeps its log lines, and pulls the mixed sound
 * into memory for measuring. Tests add a clip, play it through the output, then call render, which
 * yields just the frames asked for. Rendered reduces those frames to a level or a peak.
 */
#include "loopback_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio_test {

double Rendered::rms(int channel) const {
  double energy = 0.0;
  const std::size_t frames = interleaved.size() / 2;
  for (std::size_t i = 0; i < frames; ++i) energy += double(interleaved[2 * i + channel]) * interleaved[2 * i + channel];
  return frames ? std::sqrt(energy / double(frames)) : 0.0;
}

float Rendered::peak() const {
  float peak = 0.0f;
  for (float s : interleaved) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<std::int16_t> tone(double seconds, double hz, double amplitude) {
  std::vector<std::int16_t> samples(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Full scale is 32767, so amplitude 0.5 peaks near 16384; an amplitude above 1 would not fit
    // 16 bits.
    samples[i] = std::int16_t(std::lrint(32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate)));
  }
  return samples;
}

void Loopback::SetUp() {
  output = engine::audio::AudioOutput::openLoopback([this](std::string_view line) { logLines.emplace_back(line); }, kRate);
  ASSERT_TRUE(output->hasDevice()) << (logLines.empty() ? "" : logLines.front());
}

Rendered Loopback::render(double seconds) {
  Rendered out;
  const int frames = int(seconds * kRate);
  out.interleaved.assign(std::size_t(frames) * 2, 0.0f);
  EXPECT_TRUE(output->render(out.interleaved.data(), frames));
  return out;
}

engine::audio::ClipId Loopback::add(const std::string& name, double seconds) {
  // Growing clipData moves the inner vectors without relocating their samples, so views of earlier
  // clips stay valid.
  clipData.push_back(tone(seconds));
  return output->addClip(name, {clipData.back(), kRate});
}

}  // namespace audio_test
