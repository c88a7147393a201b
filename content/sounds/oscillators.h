// The raw waveforms every instrument is built from. Phases are 32-bit fixed point (a full turn
// is 2^32), so a note's pitch is exact and its phase never drifts over a long loop.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::sounds {

inline constexpr double kTurn = 4294967296.0;  // one full phase turn

inline std::uint32_t phaseStep(double hz, int sampleRate) {
  return static_cast<std::uint32_t>(std::llround(hz / sampleRate * kTurn) & 0xffffffffLL);
}

inline double midiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// Sine by table with linear interpolation: far cheaper than std::sin and clean to about -90 dB.
class SineTable {
 public:
  static constexpr int kBits = 12;
  static constexpr int kSize = 1 << kBits;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) values_[i] = float(std::sin(2.0 * std::numbers::pi * i / kSize));
  }
  float operator()(std::uint32_t phase) const {
    const std::uint32_t index = phase >> (32 - kBits);
    const float frac = float(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / float(1u << (32 - kBits)));
    return values_[index] + (values_[index + 1] - values_[index]) * frac;
  }

 private:
  std::array<float, kSize + 1> values_{};
};

inline float sine(std::uint32_t phase) {
  static const SineTable table;
  return table(phase);
}

// Band-limited sawtooth (polyBLEP): bright without the fizz of aliasing.
inline float saw(std::uint32_t phase, std::uint32_t step) {
  const float t = float(phase) * float(1.0 / kTurn);
  const float dt = float(step) * float(1.0 / kTurn);
  float value = 2.0f * t - 1.0f;
  if (t < dt) {
    const float x = t / dt;
    value -= x + x - x * x - 1.0f;
  } else if (t > 1.0f - dt) {
    const float x = (t - 1.0f) / dt;
    value -= x * x + x + x + 1.0f;
  }
  return value;
}

inline float triangle(std::uint32_t phase) {
  const float t = float(phase) * float(1.0 / kTurn);
  return 4.0f * std::fabs(t - 0.5f) - 1.0f;
}

// White noise from a fixed seed, so every build makes the same sounds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float operator()() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(std::int32_t(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass: the cheap tone control that takes the edge off saws and noise.
class LowPass {
 public:
  void setCutoff(float hz, int sampleRate) {
    coefficient_ = 1.0f - std::exp(float(-2.0 * std::numbers::pi) * hz / float(sampleRate));
  }
  float operator()(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
  }

 private:
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

}  // namespace engine::sounds
