// The voiced script of level 0: one line of text and voice at a time, revealing the joystick
// and the light button as the player gets there.
#pragma once
#include <string_view>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

class tutorial : public kv::BehaviourOf<tutorial> {
 public:
  static constexpr std::string_view kClassName = "tutorial";

  kv::Text tuto;
  kv::Object joystick;
  kv::Object light;
  kv::Object playerCam;
  kv::Object firstCam;
  bool yes = true;
  // Raised at the end of every light use, in any level; lives for the whole application run.
  static inline bool lightOn = false;
  bool mzl = false;
  kv::AudioPlayer source;
  kv::CharacterMover characterController;

  void onBegin() override;
  void onFrame() override;

  static void describe(kv::ClassBuilder<tutorial>& c);

 private:
  kv::TimedSequence Changetext();
  kv::TimedSequence changedouziemeText();
  kv::TimedSequence Walls();
  void playLine(int clipIndex, std::string_view text);
};
