// The class registry: each behaviour class declares its public operations and its fields
// by their exact names. Scene bindings ("this button calls GUIevents.Restart") and the
// scenario runner reach the game through it.
//
//   struct GameManager : kv::BehaviourOf<GameManager> {
//     static constexpr std::string_view kClassName = "GameManager";
//     static void describe(kv::ClassBuilder<GameManager>& c) {
//       c.field("Coins", &GameManager::Coins).op("PlaySound", ...).staticRef("instance", &instance);
//     }
//   };
//   kv::registerClass<GameManager>();
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/scene.h"

namespace kv {

// A field's value as the registry sees it. Component handles and behaviour references
// appear as the object that carries them.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Object,
                                std::vector<Object>, AudioClip, std::vector<AudioClip>>;

struct FieldInfo {
  std::string name;
  std::function<FieldValue(const Behaviour&)> get;
  std::function<bool(Behaviour&, const FieldValue&)> set;  // false: not settable from outside
};

struct StaticInfo {
  std::string name;
  std::function<FieldValue()> get;
  std::function<bool(const FieldValue&)> set;
};

enum class OpArg : std::uint8_t { None, Int, Float, Text };
struct OperationInfo {
  std::string name;
  OpArg arg = OpArg::None;
  std::function<FieldValue(Behaviour&, const FieldValue& arg)> call;  // result for queries (bool)
};

struct ClassInfo {
  std::string name;
  std::function<Behaviour*(Object)> attach;   // add a new instance to an object
  std::vector<FieldInfo> fields;              // declared order
  std::vector<StaticInfo> statics;            // class-wide values ("speed", "lightOn")
  std::vector<OperationInfo> operations;
  std::vector<std::function<void()>> clearOnLoad;  // class-wide instance references
  std::vector<std::function<void()>> resetOnRelaunch;  // class-wide values, back to their first value
  const FieldInfo* field(std::string_view n) const { for (auto& f : fields) if (f.name == n) return &f; return nullptr; }
  const StaticInfo* staticField(std::string_view n) const { for (auto& f : statics) if (f.name == n) return &f; return nullptr; }
  const OperationInfo* operation(std::string_view n) const { for (auto& o : operations) if (o.name == n) return &o; return nullptr; }
};

const ClassInfo* findClass(std::string_view name);   // null when unknown

// The one way to call an operation by name, as a scene binding does. Nothing thrown leaves it.
// A miss (unregistered class, no such operation) is one log line "CALLER: Class.Operation: why"
// and returns false with the reason in `whyNot`; a throw is logged
// "CALLER: Class.Operation failed: what" and counts as called. `result` gets a query's answer.
bool callOperation(Behaviour& target, std::string_view operation, const FieldValue& arg, std::string_view caller,
                   FieldValue* result = nullptr, std::string* whyNot = nullptr);
// The same on the first `className` behaviour of `target`, so a caller needs no header of that
// class; an empty object or a missing behaviour is logged the same way.
bool callOperation(Object target, std::string_view className, std::string_view operation, std::string_view caller);

namespace detail {
void addClass(ClassInfo info);  // registerClass<T>'s half in the engine
}

// ---- conversions between field types and FieldValue ----
namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Elem = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> concept HandleLike = requires(const T& t) { { t.object() } -> std::same_as<Object>; };

template <class T> FieldValue toValue(const T& v) {
  if constexpr (std::is_same_v<T, bool>) return v;
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return static_cast<std::int64_t>(v);
  else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
  else if constexpr (std::is_same_v<T, std::string>) return v;
  else if constexpr (std::is_same_v<T, Object>) return v;
  else if constexpr (std::is_same_v<T, AudioClip>) return v;
  else if constexpr (std::is_same_v<T, std::vector<AudioClip>>) return v;
  else if constexpr (IsVector<T>::value) {
    std::vector<Object> out;
    for (const auto& e : v) {
      FieldValue ev = toValue(e);
      out.push_back(std::holds_alternative<Object>(ev) ? std::get<Object>(ev) : Object());
    }
    return out;
  } else if constexpr (IsRef<T>::value) return v.object();
  else if constexpr (HandleLike<T>) return v.object();
  else return std::monostate{};
}

template <class T> bool fromValue(T& out, const FieldValue& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    if (auto* i = std::get_if<std::int64_t>(&v)) { out = *i != 0; return true; }
    return false;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    if (auto* i = std::get_if<std::int64_t>(&v)) { out = static_cast<T>(*i); return true; }
    if (auto* d = std::get_if<double>(&v)) { out = static_cast<T>(*d); return true; }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (auto* d = std::get_if<double>(&v)) { out = static_cast<T>(*d); return true; }
    if (auto* i = std::get_if<std::int64_t>(&v)) { out = static_cast<T>(*i); return true; }
    return false;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) { out = *s; return true; }
    return false;
  } else if constexpr (std::is_same_v<T, Object>) {
    if (auto* o = std::get_if<Object>(&v)) { out = *o; return true; }
    return false;
  } else if constexpr (HandleLike<T> && std::is_constructible_v<T, Object>) {
    if (auto* o = std::get_if<Object>(&v)) { out = T(*o); return true; }
    return false;
  } else {
    return false;
  }
}
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M> ClassBuilder& field(std::string name, M T::*member) {
    info_.fields.push_back({std::move(name),
                            [member](const Behaviour& b) { return detail::toValue(static_cast<const T&>(b).*member); },
                            [member](Behaviour& b, const FieldValue& v) { return detail::fromValue(static_cast<T&>(b).*member, v); }});
    return *this;
  }
  // a class-wide value that survives scene loads
  template <class M> ClassBuilder& staticField(std::string name, M* value) {
    info_.resetOnRelaunch.push_back([value, initial = *value] { *value = initial; });
    info_.statics.push_back({std::move(name), [value] { return detail::toValue(*value); },
                             [value](const FieldValue& v) { return detail::fromValue(*value, v); }});
    return *this;
  }
  // a class-wide instance reference: readable, and cleared at every scene load
  template <class M> ClassBuilder& instanceRef(std::string name, M* ref) {
    info_.statics.push_back({std::move(name), [ref] { return detail::toValue(*ref); },
                             [](const FieldValue&) { return false; }});
    info_.clearOnLoad.push_back([ref] { *ref = M{}; });
    return *this;
  }
  ClassBuilder& op(std::string name, void (T::*fn)()) {
    info_.operations.push_back({std::move(name), OpArg::None, [fn](Behaviour& b, const FieldValue&) { (static_cast<T&>(b).*fn)(); return FieldValue{}; }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (T::*fn)(int)) {
    info_.operations.push_back({std::move(name), OpArg::Int, [fn](Behaviour& b, const FieldValue& a) {
      int v = 0; detail::fromValue(v, a); (static_cast<T&>(b).*fn)(v); return FieldValue{}; }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (T::*fn)(float)) {
    info_.operations.push_back({std::move(name), OpArg::Float, [fn](Behaviour& b, const FieldValue& a) {
      float v = 0; detail::fromValue(v, a); (static_cast<T&>(b).*fn)(v); return FieldValue{}; }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (T::*fn)(std::string)) {
    info_.operations.push_back({std::move(name), OpArg::Text, [fn](Behaviour& b, const FieldValue& a) {
      std::string v; detail::fromValue(v, a); (static_cast<T&>(b).*fn)(std::move(v)); return FieldValue{}; }});
    return *this;
  }
  ClassBuilder& op(std::string name, bool (T::*fn)()) {
    info_.operations.push_back({std::move(name), OpArg::None, [fn](Behaviour& b, const FieldValue&) { return FieldValue{(static_cast<T&>(b).*fn)()}; }});
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
void registerClass() {
  ClassInfo info;
  info.name = std::string(T::kClassName);
  info.attach = [](Object o) -> Behaviour* { return &o.addBehaviour<T>(); };
  ClassBuilder<T> builder(info);
  T::describe(builder);
  detail::addClass(std::move(info));
}

}  // namespace kv
