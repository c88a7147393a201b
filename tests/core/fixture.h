// A small engine for the engine's own tests: an in-test store, scripted services, and a
// scene builder the test provides.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "platform/prefs.h"

namespace testing_support {

class MapPrefs : public kv::PrefsStore {
 public:
  void storeInt(std::string_view k, std::int32_t v) override { values_[std::string(k)] = v; }
  std::int32_t loadInt(std::string_view k) override { auto* v = find<std::int32_t>(k); return v ? *v : 0; }
  void storeFloat(std::string_view k, float v) override { values_[std::string(k)] = v; }
  float loadFloat(std::string_view k) override { auto* v = find<float>(k); return v ? *v : 0.0f; }
  void storeText(std::string_view k, std::string_view v) override { values_[std::string(k)] = std::string(v); }
  std::string loadText(std::string_view k) override { auto* v = find<std::string>(k); return v ? *v : std::string(); }
  bool contains(std::string_view k) override { return values_.count(std::string(k)) > 0; }
  void erase(std::string_view k) override { values_.erase(std::string(k)); }
 private:
  template <class T> T* find(std::string_view k) {
    auto it = values_.find(std::string(k));
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  std::map<std::string, std::variant<std::int32_t, float, std::string>> values_;
};

struct EngineFixture {
  engine::LogBook log;
  engine::ScriptedApp app{log};
  MapPrefs prefs;
  engine::Engine engine{{&prefs, &app, nullptr}};
  std::function<void()> build;

  EngineFixture() {
    engine.setSceneBuilder([this] { if (build) build(); });
  }
  void launch(std::function<void()> builder) {
    build = std::move(builder);
    engine.launch();
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

}  // namespace testing_support
