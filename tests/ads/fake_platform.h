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
#include "engine/prefs/memory_prefs_store.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/sequence.h"

namespace adtest {

class FakeApp : public kv::AppServices {
 public:
  bool online = true;
  kv::OsKind system = kv::OsKind::Android;
  std::uint64_t ticks = 638000000000000000ull;
  std::vector<std::string> lines;

  bool internetReachable() const override { return online; }
  void openUrl(std::string_view) override {}
  void quit() override {}
  kv::OsKind os() const override { return system; }
  std::uint64_t nowTicks() const override { return ticks; }
  void log(std::string_view line) override { lines.emplace_back(line); }
};

struct Platform {
  engine::MemoryPrefsStore prefs;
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
