/*
 * Turns the expected word of a script line into a typed Expected, then holds a field's value
 * against it. readExpected comes first and follows references at that moment, so matches compares
 * with what the scene held when the word was read. The kind chosen there decides the comparison:
 * identity for objects, tolerance where a floating value is involved, text for the rest.
 * describeGot is for wording a mismatch after matches has returned false.
 */
#include "app/runner/expected_value.h"

#include "app/runner/values.h"

namespace scenario {

Verdict readExpected(RunState& state, const Token& word, Expected& out) {
  out = {};
  using K = Expected::Kind;
  // Quoting skips all interpretation: "none", "true" or "3" in quotes is compared as text, not as
  // nothing, a flag or a number.
  if (word.quoted) {
    out.kind = K::Text;
    out.text = word.text;
    return Verdict::pass();
  }
  const std::string& w = word.text;
  if (looksLikePath(word)) {
    const Path path = pathArg(word);
    // A bare @Class.field may hold a value of another type than an object, so the value itself is
    // kept for sameReferent. Once steps follow, as in a path to a child, the result has to be an
    // object and goes through resolve.
    if (path.fromField && path.steps.empty()) {
      std::string why;
      if (!state.lookup().field(path.field, out.referred, why)) return Verdict::reason(w + " cannot be followed: " + why);
      out.kind = K::Reference;
      return Verdict::pass();
    }
    const SceneLookup::Found found = state.lookup().resolve(path);
    if (!found) return Verdict::reason(w + " cannot be followed: " + found.why);
    out.kind = K::Object;
    out.object = found.object;
    return Verdict::pass();
  }
  // The reset at the top has already set the kind to None, so nothing more is filled in.
  if (w == "none") return Verdict::pass();
  if (w == "true" || w == "false") {
    out.kind = K::Bool;
    out.flag = w == "true";
  } else if (parseInt(w, out.whole)) {
    out.kind = K::Int;
    out.number = static_cast<double>(out.whole);
  } else if (parseNumber(w, out.number)) {
    out.kind = K::Float;
  } else {
    out.kind = K::Name;
    out.text = w;
  }
  return Verdict::pass();
}

namespace {

// An object that is gone or pending destruction counts as none, just like an empty value or an
// unset clip.
bool isNone(const SceneLookup& lookup, const kv::FieldValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return true;
  if (const auto* o = std::get_if<kv::Object>(&v)) return !lookup.exists(*o);
  if (const auto* c = std::get_if<kv::AudioClip>(&v)) return !*c;
  return false;
}

bool sameReferent(const SceneLookup& lookup, const kv::FieldValue& got, const kv::FieldValue& ref) {
  // Two nones are equal even if their types differ, such as a destroyed object and an unset clip;
  // a none never equals something present.
  if (isNone(lookup, got) || isNone(lookup, ref)) return isNone(lookup, got) && isNone(lookup, ref);
  const auto* go = std::get_if<kv::Object>(&got);
  const auto* ro = std::get_if<kv::Object>(&ref);
  if (go || ro) return go && ro && *go == *ro;
  const auto* gc = std::get_if<kv::AudioClip>(&got);
  const auto* rc = std::get_if<kv::AudioClip>(&ref);
  if (gc || rc) return gc && rc && *gc == *rc;
  return describe(got) == describe(ref);
}

}  // namespace

bool matches(const SceneLookup& lookup, const kv::FieldValue& got, const Expected& e) {
  using K = Expected::Kind;
  switch (e.kind) {
    case K::None: return isNone(lookup, got);
    case K::Reference: return sameReferent(lookup, got, e.referred);
    case K::Object: {
      const auto* o = std::get_if<kv::Object>(&got);
      return o && *o == e.object;
    }
    case K::Bool: {
      const auto* b = std::get_if<bool>(&got);
      return b && *b == e.flag;
    }
    case K::Int:
    case K::Float:
      // Exact only when both sides are whole. Expecting 3 of a double field, or 3.0 of an integer
      // field, goes through nearlyEqual; a field of a non-numeric type does not match.
      if (const auto* i = std::get_if<std::int64_t>(&got))
        return e.kind == K::Int ? *i == e.whole : nearlyEqual(static_cast<double>(*i), e.number);
      if (const auto* d = std::get_if<double>(&got)) return nearlyEqual(*d, e.number);
      return false;
    case K::Text:
    case K::Name:
      if (const auto* s = std::get_if<std::string>(&got)) return *s == e.text;
      // An object matches by name only while it exists, so a destroyed one cannot satisfy the name
      // it used to have.
      if (const auto* o = std::get_if<kv::Object>(&got)) return lookup.exists(*o) && o->name() == e.text;
      if (const auto* c = std::get_if<kv::AudioClip>(&got)) return *c && c->name() == e.text;
      return describe(got) == e.text;  // a list, written out as [a, b]
  }
  return false;
}

std::string describeGot(const kv::FieldValue& got, const Expected& e) {
  std::string text = describe(got);
  const auto* o = std::get_if<kv::Object>(&got);
  const kv::Object* wanted = e.kind == Expected::Kind::Object ? &e.object : std::get_if<kv::Object>(&e.referred);
  // Compares names, not identity, so it would add the note for the very same object too. Call it
  // only once the match has failed.
  if (o && wanted && *o && *wanted && o->name() == wanted->name()) text += " (another object of that name)";
  return text;
}

}  // namespace scenario
