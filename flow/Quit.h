// The phone's back key ends the game at once, in the menu and in play alike, with no
// confirmation; the quit hooks then leave the carried flags for the next start.
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"

class Quit : public kv::BehaviourOf<Quit> {
 public:
  static constexpr std::string_view kClassName = "Quit";

  void onFrame() override;

  static void describe(kv::ClassBuilder<Quit>& c);
};
