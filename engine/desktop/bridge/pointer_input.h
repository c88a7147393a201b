// The player's hands on the game in the window: mouse and touch on the UI (buttons click on
// release, sliders drag, the on-screen joystick follows the finger), WASD / arrows and a
// gamepad's left stick on the same joystick, the named axes, the back key.
#pragma once
#include <functional>

#include "engine/core/engine.h"
#include "engine/desktop/bridge/scene_renderer.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class SimulatedAdClient;
}

namespace engine::desktop {

class PointerInput {
 public:
  PointerInput(Engine& engine, SceneRenderer& scene, SimulatedAdClient* ads);
  ~PointerInput();
  // window size in screen units, drawable in pixels, UI scale in pixels per reference pixel
  void setView(int windowW, int windowH, int drawableW, int drawableH, float uiScale);
  void handle(const SDL_Event& e);
  void beforeFrame();  // the keyboard and gamepad stick, the axes
  std::function<void()> onToggleFullscreen, onToggleOffline;

  // for tests: a pointer at reference-canvas coordinates
  void pointerDown(float x, float y);
  void pointerMove(float x, float y);
  void pointerUp(float x, float y);

 private:
  void toReference(float sx, float sy, float& x, float& y) const;
  const TouchTarget* hit(float x, float y) const;
  void dragTo(float x, float y);

  Engine& engine_;
  SceneRenderer& scene_;
  SimulatedAdClient* ads_;
  int windowW_ = 1280, windowH_ = 720, drawableW_ = 1280, drawableH_ = 720;
  float uiScale_ = 1;
  TouchTarget captured_{};
  bool capturing_ = false;
  float dragH_ = 0, dragV_ = 0;
  bool keys_[8] = {};
  _SDL_GameController* pad_ = nullptr;
};

}  // namespace engine::desktop
