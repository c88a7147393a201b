// Volume sliders speak decibels (-80 to 0); OpenAL speaks linear gain.
#pragma once
#include <cmath>

namespace engine::audio {

// The slider's floor: at or below it the bus is silent rather than merely very quiet.
inline constexpr float kSilentDecibels = -80.0f;

inline float gainFromDecibels(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine::audio
