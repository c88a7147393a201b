// The standard easing curves (Penner's equations), t in 0..1.
#include <cmath>

#include "platform/tween.h"

namespace kv {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the Back curves overshoot: with this value OutBack peaks at about 1.1.
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1 /
// 2.75; the others dip to 0.75, 0.9375 and 0.984375 and meet at 1, so there is no jump between
// them.
float outBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// The same curve turned round in both time and value, so it ends with the big bounce.
float inBounce(float t) { return 1 - outBounce(1 - t); }
}  // namespace

// Input outside 0..1 gives exactly 0 or 1, which also covers curves that miss their ends, such as
// InExpo with about 0.001 at t = 0. In between, Back and Elastic go outside 0..1, so callers must
// not count on that range.
float evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    // Both halves give 0.5 at t = 0.5, as in the other InOut curves.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      const float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1;
      return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      const float u = t - 1;
      return 1 + 16 * u * u * u * u * u;
    }
    case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      const float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, so a larger s is needed to keep the overshoot at about a
      // tenth.
      const float s = kBack * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return 0.5f * (u * u * ((s + 1) * u - s));
      }
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InElastic: {
      const float p = 0.3f;
      // p is the length of one swing. The shift by p / 4 puts the sine at -1 when t = 1, so the
      // curve arrives at 1.
      return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * (2 * kPi) / p);
    }
    case Ease::OutElastic: {
      const float p = 0.3f;
      return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
    }
    case Ease::InOutElastic: {
      const float p = 0.45f, u = 2 * t - 1;
      // At u = 0 both halves give 0.5, so they join.
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * (2 * kPi) / p);
      return std::pow(2.0f, -10 * u) * std::sin((u - p / 4) * (2 * kPi) / p) * 0.5f + 1;
    }
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return outBounce(t);
    // Each half runs its curve at double speed and half height: t = 0.75 gives outBounce(0.5) *
    // 0.5 + 0.5, about 0.883.
    case Ease::InOutBounce: return t < 0.5f ? inBounce(t * 2) * 0.5f : outBounce(t * 2 - 1) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the listed cases, which is then treated as Linear.
  return t;
}
}  // namespace kv
