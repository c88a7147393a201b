// Tweens: move and scale an object over game time with an easing curve, alone or in
// sequences. Tweens play by themselves once created. A tween whose object is destroyed
// is killed; operations on a dead tween are no-ops.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/scene.h"

namespace kv {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float evaluate(Ease ease, float t);  // t in 0..1; the standard formulas

enum class LoopType : std::uint8_t { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;
  Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
  explicit operator bool() const { return alive(); }
  bool alive() const;
  Tween& setEase(Ease ease);
  Tween& onComplete(std::function<void()> action);                // after the last loop ends
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  void pause() const;
  void play() const;
  void restart() const;  // rewind to the start (values and opening interval) and play
  void kill() const;
  bool isPlaying() const;
  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

 protected:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A sequence of tweens and intervals that plays as one tween.
class TweenSequence : public Tween {
 public:
  using Tween::Tween;
  TweenSequence& append(Tween tween);
  TweenSequence& appendInterval(float seconds);
  TweenSequence& prependInterval(float seconds);
  TweenSequence& setLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::setLoops(loops, type);
    return *this;
  }
};

namespace tween {
Tween moveTo(Object object, Vec3 worldTarget, float duration);  // default ease OutQuad
Tween scaleTo(Object object, Vec3 target, float duration);
TweenSequence sequence();
}  // namespace tween

}  // namespace kv
