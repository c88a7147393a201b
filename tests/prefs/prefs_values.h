// Writing and checking one typed value through the kv::PrefsStore interface.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "platform/prefs.h"
#include "platform/std_compat.h"

namespace prefs_test {

using Value = std::variant<std::int32_t, float, std::string>;

inline void put(kv::PrefsStore& store, const std::string& key, const Value& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) store.storeInt(key, *i);
  if (auto* f = std::get_if<float>(&value)) store.storeFloat(key, *f);
  if (auto* t = std::get_if<std::string>(&value)) store.storeText(key, *t);
}

inline std::uint32_t bits(float f) { return kv::bitCast<std::uint32_t>(f); }

// The key holds exactly `value`: its own type reads it back bit for bit, the other types read
// their absent values.
inline void expectHolds(kv::PrefsStore& store, const std::string& key, const Value& value) {
  SCOPED_TRACE("key \"" + key.substr(0, 80) + "\"");
  EXPECT_TRUE(store.contains(key));
  const auto* i = std::get_if<std::int32_t>(&value);
  const auto* f = std::get_if<float>(&value);
  const auto* t = std::get_if<std::string>(&value);
  EXPECT_EQ(store.loadInt(key), i ? *i : 0);
  EXPECT_EQ(bits(store.loadFloat(key)), f ? bits(*f) : bits(0.0f));
  const std::string text = store.loadText(key);
  if (t) {
    EXPECT_EQ(text.size(), t->size());
    EXPECT_TRUE(text == *t) << "text differs";
  } else {
    EXPECT_EQ(text, "");
  }
}

inline void expectAbsent(kv::PrefsStore& store, const std::string& key) {
  SCOPED_TRACE("key \"" + key.substr(0, 80) + "\"");
  EXPECT_FALSE(store.contains(key));
  EXPECT_EQ(store.loadInt(key), 0);
  EXPECT_EQ(bits(store.loadFloat(key)), bits(0.0f));
  EXPECT_EQ(store.loadText(key), "");
}

}  // namespace prefs_test
