// A pickup that leaves an effect behind and disappears when the player runs into it.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"

class PowerUp : public kv::BehaviourOf<PowerUp> {
 public:
  static constexpr std::string_view kClassName = "PowerUp";

  kv::Object pickupEffect;  // template of the effect left behind

  void onVolumeEntered(kv::Object other) override;

  void Pickup();

  static void describe(kv::ClassBuilder<PowerUp>& c);
};
