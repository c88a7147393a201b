/*
 * Each lookup walks from a class name to its registry entry, then to a field or class-wide
 * reference, and checks the held type before handing the value out. Failures come back as null, an
 * empty object, nullopt or false, after the step that failed has logged the reason. The typed
 * readers build on field, and instanceOf ends in behaviourOn, so a caller adds no log line of its
 * own.
 */
#include "ads/ClassLink.h"

#include <string>
#include <variant>

#include "platform/app.h"

namespace adlink {

namespace {

void miss(std::string_view who, const std::string& what) {
  kv::log(std::string(who) + ": " + what);
}

// The class comes from the behaviour's own className, so the fields searched are those of its
// actual class.
const kv::ClassInfo* classOf(const kv::Behaviour& b, std::string_view who) {
  const kv::ClassInfo* info = kv::findClass(b.className());
  if (!info) miss(who, "class " + std::string(b.className()) + " is not registered");
  return info;
}

const kv::FieldInfo* fieldOf(const kv::Behaviour& b, std::string_view name, std::string_view who) {
  const kv::ClassInfo* info = classOf(b, who);
  if (!info) return nullptr;
  const kv::FieldInfo* f = info->field(name);
  if (!f) miss(who, "class " + info->name + " has no field " + std::string(name));
  return f;
}

}  // namespace

kv::Behaviour* behaviourOn(kv::Object object, std::string_view className, std::string_view who) {
  if (!object) {
    miss(who, "no object to find " + std::string(className) + " on");
    return nullptr;
  }
  if (kv::Behaviour* b = object.behaviourNamed(className)) return b;
  miss(who, "no " + std::string(className) + " on object " + object.name());
  return nullptr;
}

// Works for a static that holds an object: the class is looked up on that object again, because
// the reference names the object and not the behaviour on it.
kv::Behaviour* instanceOf(std::string_view className, std::string_view staticName, std::string_view who) {
  const std::string name = std::string(className) + "." + std::string(staticName);
  const kv::ClassInfo* info = kv::findClass(className);
  if (!info) {
    miss(who, "class " + std::string(className) + " is not registered");
    return nullptr;
  }
  const kv::StaticInfo* s = info->staticField(staticName);
  if (!s) {
    miss(who, "class " + std::string(className) + " has no class-wide " + std::string(staticName));
    return nullptr;
  }
  const kv::FieldValue v = s->get();
  const auto* object = std::get_if<kv::Object>(&v);
  if (!object) {
    miss(who, name + " is not an object reference");
    return nullptr;
  }
  if (!*object) {
    miss(who, name + " is empty");
    return nullptr;
  }
  return behaviourOn(*object, className, who);
}

std::optional<kv::FieldValue> field(const kv::Behaviour& b, std::string_view name, std::string_view who) {
  const kv::FieldInfo* f = fieldOf(b, name, who);
  if (!f) return std::nullopt;
  return f->get(b);
}

kv::Object objectField(const kv::Behaviour& b, std::string_view name, std::string_view who) {
  const std::optional<kv::FieldValue> v = field(b, name, who);
  if (!v) return {};
  if (const auto* object = std::get_if<kv::Object>(&*v)) return *object;
  miss(who, std::string(b.className()) + "." + std::string(name) + " is not an object");
  return {};
}

// Accepts a stored 64-bit integer and converts nothing: a field holding a double or a bool is
// logged as a miss.
std::optional<std::int64_t> intField(const kv::Behaviour& b, std::string_view name, std::string_view who) {
  const std::optional<kv::FieldValue> v = field(b, name, who);
  if (!v) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(&*v)) return *i;
  miss(who, std::string(b.className()) + "." + std::string(name) + " is not an integer");
  return std::nullopt;
}

bool setField(kv::Behaviour& b, std::string_view name, const kv::FieldValue& value, std::string_view who) {
  const kv::FieldInfo* f = fieldOf(b, name, who);
  if (!f) return false;
  // A field may have no setter, or its setter may refuse the value. Both give false, so a caller
  // can hold back work that depends on the write, such as saving the same number to the
  // preferences.
  if (!f->set || !f->set(b, value)) {
    miss(who, std::string(b.className()) + "." + std::string(name) + " could not be set");
    return false;
  }
  return true;
}

}  // namespace adlink
