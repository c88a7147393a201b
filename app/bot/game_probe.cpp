/*
 * Looks up behaviours, fields and operations through the registry and gives back null, an empty
 * value or the caller's default when a link is missing. Unlike the ad controllers' lookups it logs
 * no misses itself, which suits code that polls every frame. The typed readers share fieldOf, and
 * the numeric ones share asNumber.
 */
#include "app/bot/game_probe.h"

#include <variant>

#include "engine/core/registry_store.h"

namespace bot {

namespace {

// Integers are widened and a bool reads as 1 or 0. Any other type, including the empty value of a
// missed lookup, gives the caller's default.
double asNumber(const kv::FieldValue& v, double otherwise) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return otherwise;
}

}  // namespace

kv::Behaviour* behaviourOn(kv::Object object, std::string_view className) {
  return object ? object.behaviourNamed(className) : nullptr;
}

// A missing class, a missing reference, a reference of another type and an empty object all give
// null, so callers can use this to wait for something to appear.
kv::Behaviour* liveInstance(std::string_view className) {
  const kv::ClassInfo* cls = kv::findClass(className);
  const kv::StaticInfo* ref = cls ? cls->staticField("instance") : nullptr;
  if (!ref) return nullptr;
  const kv::FieldValue v = ref->get();
  const auto* o = std::get_if<kv::Object>(&v);
  return o ? behaviourOn(*o, className) : nullptr;
}

kv::FieldValue fieldOf(const kv::Behaviour* behaviour, std::string_view field) {
  if (!behaviour) return {};
  const kv::ClassInfo* cls = kv::findClass(behaviour->className());
  const kv::FieldInfo* f = cls ? cls->field(field) : nullptr;
  return f ? f->get(*behaviour) : kv::FieldValue{};
}

kv::Object objectField(const kv::Behaviour* behaviour, std::string_view field) {
  const kv::FieldValue v = fieldOf(behaviour, field);
  const auto* o = std::get_if<kv::Object>(&v);
  return o ? *o : kv::Object();
}

std::vector<kv::Object> objectListField(const kv::Behaviour* behaviour, std::string_view field) {
  kv::FieldValue v = fieldOf(behaviour, field);
  auto* list = std::get_if<std::vector<kv::Object>>(&v);
  // The value is a local copy, so its list can be moved out without touching the game's own.
  return list ? std::move(*list) : std::vector<kv::Object>();
}

double numberField(const kv::Behaviour* behaviour, std::string_view field, double otherwise) {
  return asNumber(fieldOf(behaviour, field), otherwise);
}

double classNumber(std::string_view className, std::string_view field, double otherwise) {
  const kv::ClassInfo* cls = kv::findClass(className);
  const kv::StaticInfo* s = cls ? cls->staticField(field) : nullptr;
  return s ? asNumber(s->get(), otherwise) : otherwise;
}

bool callOperation(kv::Behaviour* behaviour, std::string_view operation, const kv::FieldValue& arg, std::string& whyNot) {
  // A null behaviour is accepted and reported, so callers can pass a lookup's result straight in.
  if (!behaviour) {
    whyNot = "no live behaviour to call " + std::string(operation) + " on";
    return false;
  }
  return kv::callOperation(*behaviour, operation, arg, "bot", nullptr, &whyNot);
}

}  // namespace bot
