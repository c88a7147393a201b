// Stand-in for the engine core under the ad controllers: an in-memory store, app services
// with a settable system and connection, a counted scene load, and timed sequences that
// wait until the test lets their waits pass. kv::ads() is the test's simulated client.
#pragma once
#include "platform/std_compat.h"
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ads/simulated_ad_client.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/sequence.h"

namespace adtest {

class FakePrefs : public kv::PrefsStore {
 public:
  void storeInt(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
  std::int32_t loadInt(std::string_view key) override { return get<std::int32_t>(key); }
  void storeFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
  float loadFloat(std::string_view key) override { return get<float>(key); }
  void storeText(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
  std::string loadText(std::string_view key) override { return get<std::string>(key); }
  bool contains(std::string_view key) override { return values_.find(key) != values_.end(); }
  void erase(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }

 private:
  template <class T> T get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return T{};
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : T{};
  }
  std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>> values_;
};

class FakeApp : public kv::AppServices {
 public:
  bool online = true;
  kv::OsKind system = kv::OsKind::Android;
  std::uint64_t ticks = 638000000000000000ull;
  std::vector<std::string> lines;

  bool internetReachable() override { return online; }
  void openUrl(std::string_view) override {}
  void quit() override {}
  kv::OsKind os() override { return system; }
  std::uint64_t nowTicks() override { return ticks; }
  void log(std::string_view line) override { lines.emplace_back(line); }
};

struct Platform {
  FakePrefs prefs;
  FakeApp app;
  engine::SimulatedAdClient* ads = nullptr;
  int sceneLoads = 0;
  bool objectsActive = true;  // every object the controllers ask about is active in the hierarchy
  std::vector<kv::coroutine_handle<kv::detail::SequencePromise>> waiting;
  std::vector<double> waitLengths;  // every seconds-wait asked for, in order
};

Platform& platform();
void resetPlatform();  // a fresh store and app, no sequences
void passWaits();      // every waiting sequence goes on to its next wait or its end
void dropSequences();  // sequences still waiting end with their owner

}  // namespace adtest
