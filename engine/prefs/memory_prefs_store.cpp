/*
 * Keeps all values in one ordered map from key to variant, so a key has one type at a time. Stores
 * go through `put`, except that text may overwrite an existing string in place; typed reads go
 * through `find`, which never converts.
 */
#include "engine/prefs/memory_prefs_store.h"

#include <cstdint>
#include <utility>

#include "platform/std_compat.h"

namespace engine {

// The key is copied into a std::string only when it is new.
template <class T>
void MemoryPrefsStore::put(std::string_view key, T&& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Value(std::forward<T>(value)));
  } else {
    // A value of another type replaces the old one outright: the key takes the new type.
    it->second = std::forward<T>(value);
  }
}

// Null means either an absent key or a value of another type. The pointer refers into the map, so
// it must not outlive a store to that key or its erasure.
template <class T>
const T* MemoryPrefsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

void MemoryPrefsStore::storeInt(std::string_view key, std::int32_t value) { put(key, value); }

// After storeFloat("a", 2.5f), loadInt("a") gives 0, not 2.
std::int32_t MemoryPrefsStore::loadInt(std::string_view key) const {
  const auto* v = find<std::int32_t>(key);
  return v ? *v : 0;
}

void MemoryPrefsStore::storeFloat(std::string_view key, float value) { put(key, value); }

float MemoryPrefsStore::loadFloat(std::string_view key) const {
  const auto* v = find<float>(key);
  return v ? *v : 0.0f;
}

void MemoryPrefsStore::storeText(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (auto* text = std::get_if<std::string>(&it->second)) {
      // Reuses the text's buffer when the new value fits.
      text->assign(value);
      return;
    }
  }
  put(key, std::string(value));
}

std::string MemoryPrefsStore::loadText(std::string_view key) const {
  const auto* v = find<std::string>(key);
  return v ? *v : std::string();
}

// Tells a stored 0 from an absent key, which loadInt cannot.
bool MemoryPrefsStore::holdsInt(std::string_view key, std::int32_t value) const {
  const auto* v = find<std::int32_t>(key);
  return v && *v == value;
}

bool MemoryPrefsStore::holdsFloat(std::string_view key, float value) const {
  const auto* v = find<float>(key);
  // Comparing bits makes a NaN match itself and keeps 0.0f distinct from -0.0f.
  return v && kv::bitCast<std::uint32_t>(*v) == kv::bitCast<std::uint32_t>(value);
}

bool MemoryPrefsStore::holdsText(std::string_view key, std::string_view value) const {
  const auto* v = find<std::string>(key);
  return v && *v == value;
}

bool MemoryPrefsStore::contains(std::string_view key) const { return values_.find(key) != values_.end(); }

// Erasing an absent key does nothing.
void MemoryPrefsStore::erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
