// Spins its object about its own up axis: the rotating blades and the coins. Every
// rotating object turns at one shared speed.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"

class rotateBlade : public kv::BehaviourOf<rotateBlade> {
 public:
  static constexpr std::string_view kClassName = "rotateBlade";

  // degrees per second, shared by every rotating object; kept across scene reloads
  static inline float speed = 50;

  void onBegin() override;
  void onFrame() override;

  static void describe(kv::ClassBuilder<rotateBlade>& c);
};
