// The preferences store held in memory only: what tests use, and what the game falls back to
// for the rest of a run when its save file cannot be used.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs.h"

namespace engine {

class MemoryPrefsStore final : public kv::PrefsStore {
 public:
  void storeInt(std::string_view key, std::int32_t value) override;
  std::int32_t loadInt(std::string_view key) const override;
  void storeFloat(std::string_view key, float value) override;
  float loadFloat(std::string_view key) const override;
  void storeText(std::string_view key, std::string_view value) override;
  std::string loadText(std::string_view key) const override;
  bool contains(std::string_view key) const override;
  void erase(std::string_view key) override;

  // Whether `key` holds exactly this value, of this type (a float bit for bit).
  bool holdsInt(std::string_view key, std::int32_t value) const;
  bool holdsFloat(std::string_view key, float value) const;
  bool holdsText(std::string_view key, std::string_view value) const;

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  template <class T>
  void put(std::string_view key, T&& value);
  template <class T>
  const T* find(std::string_view key) const;

  // std::less<> lets a lookup by string_view find a key without building a std::string.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
