// The simulated ad network's answers, delivered at the start of every frame of a test engine,
// as the game session delivers them.
#pragma once
#include "engine/ads/simulated_ad_client.h"
#include "engine/core/engine.h"

namespace adtest {

class AdPump : public engine::FrameSystem {
 public:
  explicit AdPump(engine::SimulatedAdClient& ads) : ads_(ads) {}
  void beforeFrame(float unscaledDt) override { ads_.update(unscaledDt); }

 private:
  engine::SimulatedAdClient& ads_;
};

}  // namespace adtest
