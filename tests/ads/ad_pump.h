// The simulated ad network's answers, delivered at the start of every frame of a test engine,
// as the game session delivers them; and the engine the ad tests run on, with its services.
#pragma once
#include <string_view>

#include "engine/ads/simulated_ad_client.h"
#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "engine/prefs/memory_prefs_store.h"

namespace adtest {

class AdPump : public engine::FrameSystem {
 public:
  explicit AdPump(engine::SimulatedAdClient& ads) : ads_(ads) {}
  void beforeFrame(float unscaledDt) override { ads_.update(unscaledDt); }

 private:
  engine::SimulatedAdClient& ads_;
};

// A test engine over a scripted app, a save in memory and the simulated network, whose answers
// arrive at the start of every frame.
struct AdWorld {
  AdWorld() { engine.addSystem(&pump); }

  engine::LogBook log;
  engine::ScriptedApp app{log};
  engine::MemoryPrefsStore prefs;
  engine::SimulatedAdClient client{[this] { return app.online; }, [this](std::string_view l) { log.add(l); }};
  AdPump pump{client};
  engine::Engine engine{{&prefs, &app, &client}};
};

}  // namespace adtest
