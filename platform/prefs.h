// The persistent key-value preferences store: the game's only save.
// An absent key, or a key holding a value of the other type, reads 0, 0.0 or empty text.
// Every operation is synchronous; a failure is logged by the store and the game goes on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual void storeInt(std::string_view key, std::int32_t value) = 0;
  virtual std::int32_t loadInt(std::string_view key) const = 0;
  virtual void storeFloat(std::string_view key, float value) = 0;
  virtual float loadFloat(std::string_view key) const = 0;
  virtual void storeText(std::string_view key, std::string_view value) = 0;
  virtual std::string loadText(std::string_view key) const = 0;
  virtual bool contains(std::string_view key) const = 0;
  virtual void erase(std::string_view key) = 0;
  // The stores between these two reach permanent storage together or not at all (a purchase:
  // the item and its price). Groups nest; only the outermost one commits.
  virtual void beginGroup() {}
  virtual void endGroup() {}
};

// Groups the stores of its scope (see beginGroup).
class PrefsGroup {
 public:
  explicit PrefsGroup(PrefsStore& store) : store_(store) { store_.beginGroup(); }
  ~PrefsGroup() { store_.endGroup(); }
  PrefsGroup(const PrefsGroup&) = delete;
  PrefsGroup& operator=(const PrefsGroup&) = delete;
 private:
  PrefsStore& store_;
};

PrefsStore& prefs();  // the application's store

}  // namespace kv
