// Moves a spike hazard down and up for ever, with rests at the top, through a looping tween
// sequence that the anti-obstacle power-up pauses and restarts.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/tween.h"

class SpikeMove : public kv::BehaviourOf<SpikeMove> {
 public:
  static constexpr std::string_view kClassName = "SpikeMove";

  kv::TweenSequence sequence;

  void onBegin() override;

  static void describe(kv::ClassBuilder<SpikeMove>& c);
};
