/*
 * Turns SDL events into clicks, slider values and a joystick direction. handle() converts mouse
 * and finger positions to reference coordinates using the sizes last given to setView(), then
 * passes them to the down, move and up steps, which share one captured target. Direction keys only
 * set flags. beforeFrame() merges those flags, the gamepad and a joystick drag into one vector, so
 * events handled after it wait for its next call.
 */
#include "engine/desktop/bridge/pointer_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ads/simulated_ad_client.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace engine::desktop {

namespace {
enum KeyIndex { kLeft, kRight, kUp, kDown };
}

PointerInput::PointerInput(Engine& engine, SceneRenderer& scene, SimulatedAdClient* ads)
    : engine_(engine), scene_(scene), ads_(ads) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && (pad_ = SDL_GameControllerOpen(i))) break;
}

PointerInput::~PointerInput() {
  if (pad_) SDL_GameControllerClose(pad_);
}

void PointerInput::setView(int windowW, int windowH, int drawableW, int drawableH, float uiScale) {
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  drawableW_ = drawableW;
  drawableH_ = drawableH;
  uiScale_ = uiScale > 0 ? uiScale : 1;
}

// Window coordinates run down from the top and reference ones up from the bottom, hence the flip.
// With a 1280x720 window, a 2560x1440 drawable and a UI scale of 2, the point (640, 180) becomes
// pixel (1280, 1080), then reference (640, 540).
void PointerInput::toReference(float sx, float sy, float& x, float& y) const {
  const float px = sx * static_cast<float>(drawableW_) / static_cast<float>(windowW_);
  const float py = (static_cast<float>(windowH_) - sy) * static_cast<float>(drawableH_) / static_cast<float>(windowH_);
  x = px / uiScale_;
  y = py / uiScale_;
}

const TouchTarget* PointerInput::hit(float x, float y) const {
  const auto& t = scene_.targets();
  for (auto it = t.rbegin(); it != t.rend(); ++it)  // the last drawn is on top
    if (it->rect.contains(x, y)) return &*it;
  return nullptr;
}

void PointerInput::dragTo(float x, float y) {
  if (!capturing_) return;
  const ScreenRect& r = captured_.rect;
  if (captured_.kind == TouchTarget::Kind::Joystick) {
    // The offset from the centre, in half widths and half heights. Beyond length 1 it is scaled
    // back but keeps its direction: (1.5, 2) has length 2.5 and becomes (0.6, 0.8).
    float h = (x - (r.x + r.w / 2)) / (r.w / 2), v = (y - (r.y + r.h / 2)) / (r.h / 2);
    const float len = std::sqrt(h * h + v * v);
    if (len > 1) { h /= len; v /= len; }
    dragH_ = h;
    dragV_ = v;
  } else if (captured_.kind == TouchTarget::Kind::Slider) {
    kv::Slider s{kv::Object(captured_.id)};
    // Clamped, so a pointer past either end holds the slider at its limit. A quarter of the way
    // along a range of 0 to 10 gives 2.5.
    const float u = std::clamp((x - r.x) / std::max(1.0f, r.w), 0.0f, 1.0f);
    s.setValue(s.minValue() + u * (s.maxValue() - s.minValue()));
  }
}

void PointerInput::pointerDown(float x, float y) {
  const TouchTarget* t = hit(x, y);
  if (!t) return;
  // A copy, because hit() points into the scene's own list. The later moves and the release go by
  // this rectangle, wherever the pointer has gone since.
  captured_ = *t;
  capturing_ = true;
  // The press itself counts as a drag, so a slider jumps to the touched spot without waiting for a
  // move.
  dragTo(x, y);
}

void PointerInput::pointerMove(float x, float y) { dragTo(x, y); }

void PointerInput::pointerUp(float x, float y) {
  if (!capturing_) return;
  // Released before the click goes out, so whatever the click runs finds no capture in progress.
  capturing_ = false;
  if (captured_.kind == TouchTarget::Kind::Joystick) {
    dragH_ = dragV_ = 0;
    return;
  }
  if (!captured_.rect.contains(x, y)) return;  // slid off: no click
  // A slider has nothing left to do here: its value was set while dragging.
  switch (captured_.kind) {
    case TouchTarget::Kind::Button: kv::Button(kv::Object(captured_.id)).click(); break;
    case TouchTarget::Kind::AdClose: if (ads_) ads_->userClose(); break;
    case TouchTarget::Kind::AdSkip: if (ads_) ads_->userSkip(); break;
    default: break;
  }
}

void PointerInput::handle(const SDL_Event& e) {
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id. The finger cases below handle
      // them, and taking both would act on one touch twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      pointerDown(x, y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
      pointerMove(x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      pointerUp(x, y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // SDL gives finger positions as fractions of the window, so they are scaled to window units
      // first.
      toReference(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_), x, y);
      if (e.type == SDL_FINGERDOWN) pointerDown(x, y);
      else if (e.type == SDL_FINGERMOTION) pointerMove(x, y);
      else pointerUp(x, y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.sym) {
        case SDLK_a: case SDLK_LEFT: keys_[kLeft] = down; break;
        case SDLK_d: case SDLK_RIGHT: keys_[kRight] = down; break;
        case SDLK_w: case SDLK_UP: keys_[kUp] = down; break;
        case SDLK_s: case SDLK_DOWN: keys_[kDown] = down; break;
        case SDLK_ESCAPE: case SDLK_AC_BACK: if (down && !e.key.repeat) engine_.input().pressKey(kv::Key::Escape); break;
        case SDLK_F11: if (down && !e.key.repeat && onToggleFullscreen) onToggleFullscreen(); break;
        case SDLK_F9: if (down && !e.key.repeat && onToggleOffline) onToggleOffline(); break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index, which is what the open call takes. A pad already
      // in use is kept.
      if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    default: break;
  }
}

void PointerInput::beforeFrame() {
  float kh = (keys_[kRight] ? 1.0f : 0.0f) - (keys_[kLeft] ? 1.0f : 0.0f);
  float kv = (keys_[kUp] ? 1.0f : 0.0f) - (keys_[kDown] ? 1.0f : 0.0f);
  // Set before the gamepad is read and before the length is limited, so the named axes carry the
  // plain key values: -1, 0 or 1.
  engine_.input().setAxis("Horizontal", kh);
  engine_.input().setAxis("Vertical", kv);
  if (pad_) {
    const float px = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    const float py = -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
    // Outside the dead zone the stick replaces the keys instead of adding to them. One axis past
    // 0.15 is enough, and the other is then taken as it is, however small.
    if (std::fabs(px) > 0.15f || std::fabs(py) > 0.15f) { kh = px; kv = py; }
  }
  const float len = std::sqrt(kh * kh + kv * kv);
  // Two keys held give (1, 1), cut to about (0.71, 0.71) so that diagonals are no stronger than
  // straight directions.
  if (len > 1) { kh /= len; kv /= len; }
  const bool dragging = capturing_ && captured_.kind == TouchTarget::Kind::Joystick;
  const float h = dragging ? dragH_ : kh, v = dragging ? dragV_ : kv;
  World& w = engine_.world();
  // Written on every call, so the joysticks return to zero once nothing is held. The list can
  // still hold destroyed ids, hence the check.
  for (kv::ObjectId id : w.objectsWith(kv::ComponentKind::Joystick))
    if (w.get(id)) kv::Joystick(kv::Object(id)).setValues(h, v);
}

}  // namespace engine::desktop
