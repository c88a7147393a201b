// The player's hands on the game, whatever the host: pointers (mouse, each touching finger)
// on the UI (buttons click on release, sliders drag, the on-screen joystick follows the
// finger that took it), the arrow keys and a gamepad's stick on the same joystick, the named
// axes, the back key. Hosts translate their own events (SDL's, the browser's) into these calls.
// Several pointers at once: a finger can hold the joystick while another presses a button.
#pragma once
#include <functional>
#include <vector>

#include "engine/bridge/scene_renderer.h"
#include "engine/core/engine.h"

namespace engine {
class SimulatedAdClient;
}

namespace engine::bridge {

enum class Direction { Left, Right, Up, Down };

class PointerInput {
 public:
  PointerInput(Engine& engine, SceneRenderer& scene, SimulatedAdClient* ads);
  // window size in screen units, drawable in pixels, UI scale in pixels per reference pixel
  void setView(int windowW, int windowH, int drawableW, int drawableH, float uiScale);
  // A point in window units (x right, y down from the top) on the reference canvas (y up).
  void toReference(float sx, float sy, float& x, float& y) const;

  // pointers at reference-canvas coordinates; `pointer` tells fingers apart (the mouse is 0)
  void pointerDown(float x, float y, int pointer = 0);
  void pointerMove(float x, float y, int pointer = 0);
  void pointerUp(float x, float y, int pointer = 0);
  void pointerCancel(int pointer);  // the host took the pointer away: no click
  void releaseAll();                // focus lost: every finger and key lets go

  void setKey(Direction d, bool down);
  void pressBack();  // the phone's back key (Escape)
  void setStick(float h, float v) {
    stickH_ = h;
    stickV_ = v;
  }                    // a gamepad's, 0 when none
  void beforeFrame();  // the joystick's values and the named axes for the coming frame

 private:
  struct Capture {
    int pointer = 0;
    TouchTarget target{};
  };
  const TouchTarget* hit(float x, float y) const;
  Capture* captureOf(int pointer);
  void dragTo(const Capture& c, float x, float y);

  Engine& engine_;
  SceneRenderer& scene_;
  SimulatedAdClient* ads_;
  int windowW_ = 1280, windowH_ = 720, drawableW_ = 1280, drawableH_ = 720;
  float uiScale_ = 1;
  std::vector<Capture> captures_;
  int joystickPointer_ = -1;  // the finger holding the joystick, or -1
  float dragH_ = 0, dragV_ = 0;
  float stickH_ = 0, stickV_ = 0;
  bool keys_[4] = {};
};

}  // namespace engine::bridge
