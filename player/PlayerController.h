// Rolls a rigid body with torque from the keyboard axes.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"

class PlayerController : public kv::BehaviourOf<PlayerController> {
 public:
  static constexpr std::string_view kClassName = "PlayerController";

  float Speed = 0;  // torque factor

  void onFrame() override;

  static void describe(kv::ClassBuilder<PlayerController>& c);
};
