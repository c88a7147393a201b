// Receives the events of the character's animations: the walk calls Steps at each footfall.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"

class AnimationEvents : public kv::BehaviourOf<AnimationEvents> {
 public:
  static constexpr std::string_view kClassName = "AnimationEvents";

  void Steps();  // a footstep sound at the character

  static void describe(kv::ClassBuilder<AnimationEvents>& c);
};
