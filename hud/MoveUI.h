// Slides a HUD element by a set offset; the inverse slide hides the element when it ends.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/registry.h"

class MoveUI : public kv::BehaviourOf<MoveUI> {
 public:
  static constexpr std::string_view kClassName = "MoveUI";

  kv::Vec3 offset{};
  kv::Vec3 Inverse{};
  float Duration = 0;  // seconds

  void Animate();
  void AnimateInverse();

  static void describe(kv::ClassBuilder<MoveUI>& c);
};
