/*
 * Translates SDL events into calls on a shared pointer input, which is held by reference and so
 * must outlive this object. Positions pass through toReference before any pointer call, while keys
 * become held directions or single presses. The stick is polled in beforeFrame instead of followed
 * through events. One gamepad at most is held open, found at construction or on a later
 * device-added event.
 */
#include "engine/desktop/sdl_input.h"

#include <SDL.h>

namespace engine::desktop {

namespace {
// SDL numbers fingers from 0 per touch device; the mouse keeps pointer 0 to itself
int fingerPointer(const SDL_TouchFingerEvent& f) { return 1 + static_cast<int>(f.fingerId & 0xffff); }
}  // namespace

SdlInput::SdlInput(bridge::PointerInput& input) : input_(input) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && (pad_ = SDL_GameControllerOpen(i))) break;
}

SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
}

void SdlInput::handle(const SDL_Event& e) {
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event; without this test one tap would arrive as
      // both pointer 0 and a finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input_.toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      input_.pointerDown(x, y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
      input_.pointerMove(x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input_.toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      input_.pointerUp(x, y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
      // No such window, or one without a size: fall back to the window of the current GL context.
      if (w <= 0 || h <= 0) SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
      // Finger positions are fractions of the window, so 0.5 across a 1280-wide window becomes
      // 640, the units mouse events use.
      input_.toReference(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h), x, y);
      const int pointer = fingerPointer(e.tfinger);
      if (e.type == SDL_FINGERDOWN) input_.pointerDown(x, y, pointer);
      else if (e.type == SDL_FINGERMOTION) input_.pointerMove(x, y, pointer);
      else input_.pointerUp(x, y, pointer);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // Key repeat sends further key-downs while a key is held; the one-shot actions below must
      // fire once per press.
      const bool first = down && !e.key.repeat;
      switch (e.key.keysym.sym) {
        case SDLK_a:
        case SDLK_LEFT: input_.setKey(bridge::Direction::Left, down); break;
        case SDLK_d:
        case SDLK_RIGHT: input_.setKey(bridge::Direction::Right, down); break;
        case SDLK_w:
        case SDLK_UP: input_.setKey(bridge::Direction::Up, down); break;
        case SDLK_s:
        case SDLK_DOWN: input_.setKey(bridge::Direction::Down, down); break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          if (first) input_.pressBack();
          break;
        case SDLK_F11:
          if (first && onToggleFullscreen) onToggleFullscreen();
          break;
        case SDLK_F9:
          if (first && onToggleOffline) onToggleOffline();
          break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index, as the open call expects, not an instance id.
      if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    default: break;
  }
}

void SdlInput::beforeFrame() {
  if (pad_) {
    // SDL's Y axis grows downward, so it is negated to make up positive. Raw values run from
    // -32768 to 32767, so a full push can slightly exceed 1 in size.
    input_.setStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                    -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
  }
  input_.beforeFrame();
}

}  // namespace engine::desktop
