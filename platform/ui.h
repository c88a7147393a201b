// UI widget models: buttons, sliders, images, text labels, particle effects, and the
// rectangle that lays a widget out on the screen. Drawing is the engine's affair.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene.h"

namespace kv {

class Behaviour;

// An operation of a behaviour bound by name through the registry ("PlayLevel" with 3).
struct Binding {
  enum class Arg : std::uint8_t { None, Int, Float, Text, EventValue };
  Binding() = default;
  Binding(Object target_, std::string className_, std::string operation_, Arg arg_ = Arg::None, int intArg_ = 0,
          float floatArg_ = 0, std::string textArg_ = {})
      : target(target_), className(std::move(className_)), operation(std::move(operation_)), arg(arg_), intArg(intArg_),
        floatArg(floatArg_), textArg(std::move(textArg_)) {}

  Object target;                 // the object whose behaviour of `className` is called
  std::string className;
  std::string operation;
  Arg arg = Arg::None;
  int intArg = 0;
  float floatArg = 0;
  std::string textArg;
};

class Button {
 public:
  static constexpr ComponentKind kind = ComponentKind::Button;
  Button() = default;
  explicit Button(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  bool interactable() const;
  void setInteractable(bool interactable) const;
  void bind(Binding binding) const;            // scene building: what a click calls
  void onClick(std::function<void()> action) const;  // engine-side listeners (tests, demos)
  // A click as the user makes it: only when active in the hierarchy and interactable.
  // Returns false, with the reason, when it was refused.
  bool click(std::string* whyNot = nullptr) const;
 private:
  Object obj_;
};

class Slider {
 public:
  static constexpr ComponentKind kind = ComponentKind::Slider;
  Slider() = default;
  explicit Slider(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  float value() const;
  void setValue(float value) const;            // limited to the range; fires the change event if it changed
  void setValueWithoutNotify(float value) const;
  float minValue() const;
  float maxValue() const;
  void setRange(float minValue, float maxValue) const;
  void bind(Binding binding) const;            // the change event, with Arg::EventValue
  bool interactable() const;
  void setInteractable(bool interactable) const;
 private:
  Object obj_;
};

// A picture is a named image asset ("coin", "star", "lock", ...); content draws it.
class Image {
 public:
  static constexpr ComponentKind kind = ComponentKind::Image;
  Image() = default;
  explicit Image(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  float fillAmount() const;
  void setFillAmount(float amount) const;      // 0..1
  const std::string& picture() const;
  void setPicture(std::string picture) const;
  Colour colour() const;
  void setColour(Colour colour) const;
  bool enabled() const;
  void setEnabled(bool enabled) const;
 private:
  Object obj_;
};

class Text {
 public:
  static constexpr ComponentKind kind = ComponentKind::Text;
  Text() = default;
  explicit Text(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  const std::string& text() const;
  void setText(std::string text) const;
  Colour colour() const;
  void setColour(Colour colour) const;
  float size() const;
  void setSize(float referencePixels) const;
 private:
  Object obj_;
};

class Particles {
 public:
  static constexpr ComponentKind kind = ComponentKind::Particles;
  Particles() = default;
  explicit Particles(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  void play() const;
  int timesPlayed() const;
  void setLook(Colour colour, int count, float speed, float lifetime) const;  // scene building
 private:
  Object obj_;
};

// Screen layout of a UI object on the 1920x1080 reference canvas. Its world position is
// where its pivot sits (x right, y up from the bottom-left corner), so moving a UI object
// moves it on the screen. `set` places it once, relative to its parent's rectangle: the
// anchor point in the parent (0..1) plus an offset; the parent's rectangle must be set first.
class UiRect {
 public:
  static constexpr ComponentKind kind = ComponentKind::UiRect;
  UiRect() = default;
  explicit UiRect(Object o) : obj_(o) {}
  explicit operator bool() const;
  void set(float anchorX, float anchorY, float offsetX, float offsetY, float width, float height,
           float pivotX = 0.5f, float pivotY = 0.5f) const;
  void setStretch() const;                     // fill the parent
  void setBackground(Colour colour) const;     // a plain panel colour (alpha 0: none)
  float width() const;                         // reference pixels; 0 without a rectangle
  float height() const;
 private:
  Object obj_;
};

}  // namespace kv
