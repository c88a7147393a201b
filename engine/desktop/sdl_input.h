// SDL's events in the window turned into the shared pointer input: the mouse, each finger of
// a touch screen, WASD / arrows, the back key, a gamepad's left stick. F11 and F9 are the
// window's own (fullscreen, the connection).
#pragma once
#include <functional>

#include "engine/bridge/pointer_input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::desktop {

class SdlInput {
 public:
  explicit SdlInput(bridge::PointerInput& input);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void handle(const SDL_Event& e);
  void beforeFrame();  // reads the gamepad's stick, then the shared input's frame
  std::function<void()> onToggleFullscreen, onToggleOffline;

 private:
  bridge::PointerInput& input_;
  _SDL_GameController* pad_ = nullptr;
};

}  // namespace engine::desktop
