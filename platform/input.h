// Input: the on-screen joystick, named axes, keys.
#pragma once
#include <string_view>

#include "platform/scene.h"

namespace kv {

// The on-screen fixed joystick: a knob dragged in its ring. Values are -1..1 per axis.
class Joystick {
 public:
  static constexpr ComponentKind kind = ComponentKind::Joystick;
  Joystick() = default;
  explicit Joystick(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  float horizontal() const;
  float vertical() const;
  void setValues(float horizontal, float vertical) const;  // the input layer
 private:
  Object obj_;
};

enum class Key : std::uint8_t { Escape, Count };

namespace input {
float axis(std::string_view name);  // "Horizontal", "Vertical": -1..1 from the keyboard
bool keyDown(Key key);              // went down in this frame
}  // namespace input

}  // namespace kv
