// One application run of the real scene 0 in menu mode, over a store the test owns and can
// cut short: the store keeps a journal of every write, so a run can be replayed up to any
// write, as if the game had been killed right after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "menu/UIManager.h"
#include "platform/prefs.h"

namespace menutest {

using Value = std::variant<std::int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

class JournalPrefs : public kv::PrefsStore {
 public:
  struct Write {
    std::string key;
    std::optional<Value> value;  // none: erased
  };

  explicit JournalPrefs(Values initial = {}) : values_(std::move(initial)) {}

  void storeInt(std::string_view k, std::int32_t v) override { write(k, v); }
  std::int32_t loadInt(std::string_view k) const override { return get<std::int32_t>(k); }
  void storeFloat(std::string_view k, float v) override { write(k, v); }
  float loadFloat(std::string_view k) const override { return get<float>(k); }
  void storeText(std::string_view k, std::string_view v) override { write(k, std::string(v)); }
  std::string loadText(std::string_view k) const override { return get<std::string>(k); }
  bool contains(std::string_view k) const override { return values_.find(k) != values_.end(); }
  void erase(std::string_view k) override {
    if (auto it = values_.find(k); it != values_.end()) values_.erase(it);
    journal_.push_back({std::string(k), std::nullopt});
  }

  const Values& values() const { return values_; }
  const std::vector<Write>& journal() const { return journal_; }
  // The store as it stood after the first `count` writes of `journal` from `from` on,
  // starting at `base`.
  static Values replay(const Values& base, const std::vector<Write>& journal, std::size_t from, std::size_t count);

 private:
  void write(std::string_view k, Value v) {
    values_[std::string(k)] = v;
    journal_.push_back({std::string(k), std::move(v)});
  }
  template <class T> T get(std::string_view k) const {
    auto it = values_.find(k);
    const T* v = it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    return v ? *v : T{};
  }
  Values values_;
  std::vector<Write> journal_;
};

// Scene 0 built and its first frame run: the menu has started. Offline, so no advert stands
// in the way of a shop press. One run at a time: the engine is the process's current one.
class MenuGame {
 public:
  explicit MenuGame(Values store);
  UIManager& menu();
  JournalPrefs& prefs() { return prefs_; }
  void frame();

 private:
  engine::LogBook log_;
  engine::ScriptedApp app_{log_};
  JournalPrefs prefs_;
  engine::Engine engine_;
};

}  // namespace menutest
