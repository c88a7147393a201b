// What the simulated ad network answers, and how late. The scenario runner and tests set
// these; a request takes the values in force when it is made.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ads.h"

namespace engine {

struct SimulatedAdSettings {
  enum class ShowOutcome : std::uint8_t { Complete, Skip, Fail };

  // initialisation (always fails while the internet is unreachable)
  bool initSucceeds = true;
  kv::AdError initError = kv::AdError::Internal;
  std::string initMessage = "Initialization failed";

  // loads of interstitial, rewarded and banner units (always fail while offline)
  bool loadsFill = true;
  kv::AdError loadError = kv::AdError::NoFill;
  std::string loadMessage = "No ad available for this unit";

  // how a showing of a loaded full-screen unit ends
  ShowOutcome showOutcome = ShowOutcome::Complete;
  kv::AdError showError = kv::AdError::VideoPlayerError;
  std::string showMessage = "The ad video could not be played";

  // Real (unscaled) seconds before each callback arrives.
  double delaySeconds = 0.5;
  // How long a full-screen ad plays between onAdShowStart and its end; below 0: delaySeconds.
  double playSeconds = -1;
  // In the window: once the countdown is over the ad stays up until the player closes it
  // (userClose) or skips it (userSkip); the scripted Complete/Skip outcome is not used.
  bool waitForUser = false;
};

}  // namespace engine
