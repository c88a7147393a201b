// Behaviours: the game's classes, called by the engine at fixed moments.
//
//   onCreated   once, when its object first becomes active in the hierarchy (inside that call)
//   onBegin     once, before the first frame in which it is enabled and active
//   onFrame     every frame while enabled and active in the hierarchy
//   onSolidContact / onVolumeEntered   after the physics step, with the other object
//   onAppQuit, onAppPause              application events, to every live behaviour
// A behaviour on an inactive object runs nothing. Nothing thrown leaves a hook: the engine
// catches it at the boundary and logs the class and the hook.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/sequence.h"

namespace kv {

class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = default;  // copied with its template by instantiate
  Behaviour& operator=(const Behaviour&) = default;
  virtual ~Behaviour() = default;

  // hooks
  virtual void onCreated() {}
  virtual void onBegin() {}
  virtual void onFrame() {}
  virtual void onSolidContact(Object /*other*/) {}
  virtual void onVolumeEntered(Object /*other*/) {}
  virtual void onAppQuit() {}
  virtual void onAppPause(bool /*paused*/) {}

  // the object this behaviour is on
  Object object() const { return Object(owner_); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

  // Start a timed sequence owned by this behaviour: its first step runs now, up to its
  // first wait. It stops when it returns, through its handle, or when this object is
  // deactivated or destroyed; disabling this behaviour does not stop it.
  SequenceHandle start(TimedSequence sequence);
  static void stop(SequenceHandle handle) { handle.stop(); }

  // copy of this behaviour for instantiate (BehaviourOf provides it)
  virtual std::unique_ptr<Behaviour> clone() const = 0;
  // the registered class name ("GameManager"), or empty
  virtual std::string_view className() const = 0;

  std::uint32_t serial() const { return serial_; }

 private:
  friend struct BehaviourAccess;  // the engine
  ObjectId owner_{};
  std::uint32_t serial_ = 0;
  bool enabled_ = true;
};

// Base for a game class: class GameManager : public kv::BehaviourOf<GameManager>.
// T provides `static constexpr std::string_view kClassName`.
template <class T>
class BehaviourOf : public Behaviour {
 public:
  std::unique_ptr<Behaviour> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  std::string_view className() const override { return T::kClassName; }
};

namespace detail {
Behaviour* resolveBehaviour(ObjectId owner, std::uint32_t serial);  // null when gone
}

// A checked reference to a behaviour: null once the behaviour or its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* b) {  // NOLINT: implicit from a live behaviour
    if (b) {
      owner_ = b->object().id();
      serial_ = b->serial();
    }
  }
  T* get() const { return serial_ ? static_cast<T*>(detail::resolveBehaviour(owner_, serial_)) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  Object object() const { return get() ? Object(owner_) : Object(); }
  void reset() {
    owner_ = {};
    serial_ = 0;
  }
  bool operator==(const Ref& o) const { return owner_ == o.owner_ && serial_ == o.serial_; }

 private:
  ObjectId owner_{};
  std::uint32_t serial_ = 0;
};

template <class T>
T* Object::behaviour() const {
  for (int i = 0, n = behaviourCount(); i < n; ++i)
    if (auto* t = dynamic_cast<T*>(behaviourAt(i))) return t;
  return nullptr;
}

template <class T>
T* Object::behaviourBelow() const {
  if (T* t = behaviour<T>()) return t;
  for (int i = 0, n = childCount(); i < n; ++i)
    if (T* t = child(i).behaviourBelow<T>()) return t;
  return nullptr;
}

template <class T>
T& Object::addBehaviour() const {
  return *static_cast<T*>(attach(new T()));
}

}  // namespace kv
