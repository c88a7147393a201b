// The page's events turned into the shared pointer input, as the desktop's SDL events are:
// each finger on the canvas (touch identifiers kept apart, so one finger holds the joystick
// while another presses a button), the mouse, WASD / the arrows, and Escape as the phone's
// back key. The phone's own back key reaches the game through the browser's history instead
// (see history_back.h).
#pragma once
#include <string>

#include "engine/bridge/pointer_input.h"
#include "engine/web/touch_slots.h"

namespace engine::web {

class HtmlInput {
 public:
  HtmlInput(bridge::PointerInput& input, std::string canvasSelector);
  ~HtmlInput();
  HtmlInput(const HtmlInput&) = delete;
  HtmlInput& operator=(const HtmlInput&) = delete;

  // Every finger and key lets go (the page lost focus or went to the background).
  void releaseAll();

  // what the page's callbacks call; public for them, not for the game
  enum class Phase { Down, Move, Up, Cancel };
  void touch(Phase phase, long identifier, float cssX, float cssY);
  void mouse(Phase phase, float cssX, float cssY);
  bool key(const char* code, bool down, bool repeat);  // true when the key is the game's

 private:
  bridge::PointerInput& input_;
  std::string canvas_;
  TouchSlots slots_;
  bool mouseDown_ = false;
};

}  // namespace engine::web
