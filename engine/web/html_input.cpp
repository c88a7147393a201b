/*
 * Passes the browser's touch, mouse, key and blur events on to the game's input. The constructor
 * registers callbacks with this object as their user data; they reduce an event to a phase or a
 * key state and call the matching method. Touch and mouse positions are converted from CSS pixels
 * to reference coordinates on the way. Fingers get pointer numbers from slots_, while the mouse is
 * pointer 0 and counts only while its button is held. Since the browser side keeps a bare pointer,
 * the object must stay at one address until its destructor has unregistered it.
 */
#include "engine/web/html_input.h"

#include <emscripten/html5.h>

#include <cstring>

namespace engine::web {

namespace {

HtmlInput* self(void* data) { return static_cast<HtmlInput*>(data); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  HtmlInput::Phase phase = HtmlInput::Phase::Move;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = HtmlInput::Phase::Down;
  else if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = HtmlInput::Phase::Up;
  else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = HtmlInput::Phase::Cancel;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not change; without this test a second finger landing
    // would press the first one again.
    if (!t.isChanged) continue;
    self(data)->touch(phase, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
  }
  return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  // Only the left button, number 0, presses and releases. A move reports no button change, so its
  // button field is not looked at.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  HtmlInput::Phase phase = HtmlInput::Phase::Move;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) phase = HtmlInput::Phase::Down;
  else if (type == EMSCRIPTEN_EVENT_MOUSEUP) phase = HtmlInput::Phase::Up;
  else if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) phase = HtmlInput::Phase::Cancel;
  self(data)->mouse(phase, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  // True suppresses the browser's default action, such as a text selection or a drag begun by the
  // press. Other mouse events keep theirs.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  // Only keys the game uses are consumed, so the browser's other shortcuts keep working.
  return self(data)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}

// A key let go while another window has the focus sends no keyup here, so without this it would
// stay held.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data) {
  self(data)->releaseAll();
  return EM_FALSE;
}

}  // namespace

HtmlInput::HtmlInput(bridge::PointerInput& input, std::string canvasSelector)
    : input_(input), canvas_(std::move(canvasSelector)) {
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, this, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(c, this, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(c, this, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(c, this, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(c, this, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback(c, this, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(c, this, EM_FALSE, onMouse);
  emscripten_set_mouseleave_callback(c, this, EM_FALSE, onMouse);
  // Keys are heard on the window because the canvas need not have the keyboard focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onBlur);
}

// Has to cover the same targets and events as the constructor: a callback left registered would be
// called with a pointer to a destroyed object.
HtmlInput::~HtmlInput() {
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseleave_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

void HtmlInput::releaseAll() {
  // Forgets the fingers too, so one still on the screen has to be lifted and pressed again before
  // it counts.
  slots_.clear();
  mouseDown_ = false;
  input_.releaseAll();
}

void HtmlInput::touch(Phase phase, long identifier, float cssX, float cssY) {
  float x = 0, y = 0;
  input_.toReference(cssX, cssY, x, y);
  switch (phase) {
    case Phase::Down:
      input_.pointerDown(x, y, slots_.press(identifier));
      break;
    case Phase::Move:
      // Touches use numbers above 0, as 0 is the mouse; a finger without a slot is ignored.
      if (const int p = slots_.find(identifier); p > 0) input_.pointerMove(x, y, p);
      break;
    case Phase::Up:
      // The slot is given up in the same step, so a finger's end is reported once.
      if (const int p = slots_.release(identifier); p > 0) input_.pointerUp(x, y, p);
      break;
    case Phase::Cancel:
      if (const int p = slots_.release(identifier); p > 0) input_.pointerCancel(p);
      break;
  }
}

void HtmlInput::mouse(Phase phase, float cssX, float cssY) {
  float x = 0, y = 0;
  input_.toReference(cssX, cssY, x, y);
  switch (phase) {
    case Phase::Down:
      mouseDown_ = true;
      input_.pointerDown(x, y, 0);
      break;
    case Phase::Move:
      // Moving without the button held is not reported, so the game sees drags but no hovering.
      if (mouseDown_) input_.pointerMove(x, y, 0);
      break;
    case Phase::Up:
      // A release whose press was not seen, such as a drag begun outside the canvas, is dropped.
      if (mouseDown_) input_.pointerUp(x, y, 0);
      mouseDown_ = false;
      break;
    case Phase::Cancel:  // left the page with the button held: no click
      if (mouseDown_) input_.pointerCancel(0);
      mouseDown_ = false;
      break;
  }
}

bool HtmlInput::key(const char* code, bool down, bool repeat) {
  struct Steer {
    const char* code;
    bridge::Direction direction;
  };
  // The codes name key positions, not letters, so the WASD block stays in place on other keyboard
  // layouts.
  static constexpr Steer kSteer[] = {
      {"KeyA", bridge::Direction::Left},    {"ArrowLeft", bridge::Direction::Left},
      {"KeyD", bridge::Direction::Right},   {"ArrowRight", bridge::Direction::Right},
      {"KeyW", bridge::Direction::Up},      {"ArrowUp", bridge::Direction::Up},
      {"KeyS", bridge::Direction::Down},    {"ArrowDown", bridge::Direction::Down},
  };
  for (const Steer& s : kSteer) {
    if (std::strcmp(code, s.code) == 0) {
      input_.setKey(s.direction, down);
      return true;  // the arrows would scroll the page
    }
  }
  if (std::strcmp(code, "Escape") == 0) {
    // Holding the key down repeats keydown, and one hold should go back only one step.
    if (down && !repeat) input_.pressBack();
    return true;
  }
  return false;
}

}  // namespace engine::web
