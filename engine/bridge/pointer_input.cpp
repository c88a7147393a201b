/*
 * Turns presses, moves and releases into actions on the touch targets the scene renderer listed in
 * its last draw. A press stores a copy of the target it hit as a capture; later moves of that
 * pointer go to the captured target wherever the finger is, and the release clicks it or lets go.
 * Keys, stick and joystick drag are only stored as they arrive. beforeFrame combines them into
 * axes and joystick values, so it has to run before the game reads those.
 */
#include "engine/bridge/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/simulated_ad_client.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace engine::bridge {

PointerInput::PointerInput(Engine& engine, SceneRenderer& scene, SimulatedAdClient* ads)
    : engine_(engine), scene_(scene), ads_(ads) {}

void PointerInput::setView(int windowW, int windowH, int drawableW, int drawableH, float uiScale) {
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  drawableW_ = drawableW;
  drawableH_ = drawableH;
  uiScale_ = uiScale > 0 ? uiScale : 1;
}

// With a 1280x720 window, a 2560x1440 drawable and a scale of 2, the point (640, 180) becomes
// pixel (1280, 1080) counted from the bottom left, then (640, 540) on the canvas. setView keeps
// the divisors above zero.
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

PointerInput::Capture* PointerInput::captureOf(int pointer) {
  for (Capture& c : captures_)
    if (c.pointer == pointer) return &c;
  return nullptr;
}

void PointerInput::dragTo(const Capture& c, float x, float y) {
  const ScreenRect& r = c.target.rect;
  if (c.target.kind == TouchTarget::Kind::Joystick) {
    float h = (x - (r.x + r.w / 2)) / (r.w / 2), v = (y - (r.y + r.h / 2)) / (r.h / 2);
    const float len = std::sqrt(h * h + v * v);
    // Limits the reach to a circle: a finger in the corner of the square gives (1, 1) with length
    // 1.41 and leaves as (0.71, 0.71), so a diagonal is no stronger than a straight push.
    if (len > 1) {
      h /= len;
      v /= len;
    }
    dragH_ = h;
    dragV_ = v;
  } else if (c.target.kind == TouchTarget::Kind::Slider) {
    kv::Slider s{kv::Object(c.target.id)};
    const float u = std::clamp((x - r.x) / std::max(1.0f, r.w), 0.0f, 1.0f);
    s.setValue(s.minValue() + u * (s.maxValue() - s.minValue()));
  }
}

void PointerInput::pointerDown(float x, float y, int pointer) {
  pointerCancel(pointer);  // a finger that went down twice lost its up on the way
  const TouchTarget* t = hit(x, y);
  if (!t) return;
  // one finger steers: a second finger on the joystick does not take it over
  if (t->kind == TouchTarget::Kind::Joystick) {
    if (joystickPointer_ >= 0) return;
    joystickPointer_ = pointer;
  }
  // The target is copied because t points into the renderer's list, which the next draw clears.
  captures_.push_back({pointer, *t});
  dragTo(captures_.back(), x, y);
}

void PointerInput::pointerMove(float x, float y, int pointer) {
  if (const Capture* c = captureOf(pointer)) dragTo(*c, x, y);
}

void PointerInput::pointerUp(float x, float y, int pointer) {
  Capture* found = captureOf(pointer);
  if (!found) return;
  // Copied first because the erase invalidates found, and erased before the click so that the
  // capture is gone whatever the click sets off.
  const Capture c = *found;
  captures_.erase(captures_.begin() + (found - captures_.data()));
  if (c.target.kind == TouchTarget::Kind::Joystick) {
    joystickPointer_ = -1;
    dragH_ = dragV_ = 0;
    return;
  }
  if (!c.target.rect.contains(x, y)) return;  // slid off: no click
  switch (c.target.kind) {
    case TouchTarget::Kind::Button: kv::Button(kv::Object(c.target.id)).click(); break;
    case TouchTarget::Kind::AdClose:
      if (ads_) ads_->userClose();
      break;
    case TouchTarget::Kind::AdSkip:
      if (ads_) ads_->userSkip();
      break;
    default: break;
  }
}

void PointerInput::pointerCancel(int pointer) {
  Capture* found = captureOf(pointer);
  if (!found) return;
  if (found->target.kind == TouchTarget::Kind::Joystick) {
    joystickPointer_ = -1;
    dragH_ = dragV_ = 0;
  }
  captures_.erase(captures_.begin() + (found - captures_.data()));
}

void PointerInput::releaseAll() {
  captures_.clear();
  joystickPointer_ = -1;
  dragH_ = dragV_ = 0;
  std::fill(std::begin(keys_), std::end(keys_), false);
  stickH_ = stickV_ = 0;
}

void PointerInput::setKey(Direction d, bool down) { keys_[static_cast<int>(d)] = down; }

void PointerInput::pressBack() { engine_.input().pressKey(kv::Key::Escape); }

void PointerInput::beforeFrame() {
  auto key = [&](Direction d) { return keys_[static_cast<int>(d)] ? 1.0f : 0.0f; };
  float kh = key(Direction::Right) - key(Direction::Left);
  float kv = key(Direction::Up) - key(Direction::Down);
  // The named axes carry the arrow keys alone; stick and drag reach only the joystick components
  // below.
  engine_.input().setAxis("Horizontal", kh);
  engine_.input().setAxis("Vertical", kv);
  // Outside its dead zone the stick replaces the keys, and a held joystick replaces both, even
  // while the finger rests at its centre.
  if (std::fabs(stickH_) > 0.15f || std::fabs(stickV_) > 0.15f) {
    kh = stickH_;
    kv = stickV_;
  }
  const float len = std::sqrt(kh * kh + kv * kv);
  if (len > 1) {
    kh /= len;
    kv /= len;
  }
  const bool dragging = joystickPointer_ >= 0;
  const float h = dragging ? dragH_ : kh, v = dragging ? dragV_ : kv;
  World& w = engine_.world();
  for (kv::ObjectId id : w.objectsWith(kv::ComponentKind::Joystick))
    if (w.get(id)) kv::Joystick(kv::Object(id)).setValues(h, v);
}

}  // namespace engine::bridge
