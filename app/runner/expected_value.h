// The expected side of `expect field`, `expect static` and `expect clip`, and how a field's
// value is held against it.
#pragma once
#include <string>

#include "app/runner/commands.h"
#include "platform/registry.h"

namespace scenario {

struct Expected {
  enum class Kind : std::uint8_t { None, Bool, Int, Float, Text, Name, Object, Reference } kind = Kind::None;
  bool flag = false;
  std::int64_t whole = 0;
  double number = 0;
  std::string text;         // Text, Name
  kv::Object object;        // Object: a path's object
  kv::FieldValue referred;  // Reference: the value of @Class.field[i]
};

// Reads the word; a reference is looked up now. Fails when the reference cannot be followed.
Verdict readExpected(RunState& state, const Token& word, Expected& out);
bool matches(const SceneLookup& lookup, const kv::FieldValue& got, const Expected& expected);
// How the found value reads in a failure, told apart from a namesake where that matters.
std::string describeGot(const kv::FieldValue& got, const Expected& expected);

}  // namespace scenario
