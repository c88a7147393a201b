// Keeps the power-up group in view for a while after it is shown, lets its slide-away play,
// then hides it: the slow-down, anti-wall and anti-obstacle buttons last 23 s per level.
#pragma once
#include <string_view>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/sequence.h"

class moveDown : public kv::BehaviourOf<moveDown> {
 public:
  static constexpr std::string_view kClassName = "moveDown";

  kv::SequenceHandle co;  // the sequence started last
  kv::Animator animator;  // the group's slide-away

  void onBegin() override;

  void DOit();  // starts the wait again, as a new level begins

  static void describe(kv::ClassBuilder<moveDown>& c);

 private:
  kv::TimedSequence MoveDownUI();
};
