/*
 * Computes each hazard's place directly from the time given, keeping no state, so moments can be
 * asked in any order.
 */
#include "app/levelcheck/hazard_motion.h"

#include <cmath>
#include <numbers>

namespace levelcheck {

namespace {

constexpr float kSpikeFirstRest = 1.5f;
constexpr float kSpikeStroke = 2.0f;  // seconds for one way down or up

float inOutSine(float u) { return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * u)); }

}  // namespace

float spikeSink(float seconds) {
  const float since = seconds - kSpikeFirstRest;
  if (since <= 0) return 0;
  const float inCycle = std::fmod(since, kSpikeCycle);
  if (inCycle < kSpikeStroke) return kSpikeTravel * inOutSine(inCycle / kSpikeStroke);
  // The way up mirrors the way down: 3 s into the cycle, 2 - 3/2 = 0.5, half the travel, so 1 unit
  // sunk.
  if (inCycle < 2 * kSpikeStroke) return kSpikeTravel * inOutSine(2.0f - inCycle / kSpikeStroke);
  return 0;
}

kv::Vec3 bladeDirection(float seconds, float degreesPerSecond) {
  const float degrees = std::fmod(degreesPerSecond * seconds, 360.0f);
  return kv::Quat::angleAxis(degrees, kv::kUp).rotate(kv::kRight);
}

// A quarter period, 1 s, gives the full cell toward +x; 3 s gives the full cell the other way.
float maceOffset(float seconds, float cell) { return cell * std::sin(2.0f * std::numbers::pi_v<float> * seconds / kMacePeriod); }

}  // namespace levelcheck
