// An output on OpenAL's loopback device, with helpers that render and measure what it plays.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace audio_test {

inline constexpr int kRate = 44100;

// Stereo frames rendered from the output.
struct Rendered {
  std::vector<float> interleaved;
  double rms(int channel) const;  // 0 left, 1 right
  double rmsBoth() const { return (rms(0) + rms(1)) / 2.0; }
  float peak() const;
};

// A steady tone: every frame of it sounds, so any stretch of output measures the same.
std::vector<std::int16_t> tone(double seconds, double hz = 440.0, double amplitude = 0.5);

class Loopback : public testing::Test {
 protected:
  void SetUp() override;
  Rendered render(double seconds);
  engine::audio::ClipId add(const std::string& name, double seconds);

  std::vector<std::string> logLines;
  std::unique_ptr<engine::audio::AudioOutput> output;
  std::vector<std::vector<std::int16_t>> clipData;  // alive as long as the test
};

}  // namespace audio_test
