// Starts the ad service at every scene load with the game id of the running system, and
// asks again every frame until the service says it is up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/registry.h"

class AdsInitializer : public kv::BehaviourOf<AdsInitializer>, public kv::AdInitListener {
 public:
  static constexpr std::string_view kClassName = "AdsInitializer";
  static void describe(kv::ClassBuilder<AdsInitializer>& c);

  std::string _androidGameId;   // every system but iOS; from the scene
  std::string _iOSGameId;       // from the scene
  bool _testMode = true;        // serve test ads
  std::string _gameId;          // the id of the latest request
  std::int32_t removedAds = 0;  // "AdsRemoved" as found at creation; 1 keeps the service off

  void onCreated() override;
  void onFrame() override;

  void InitializeAds();

  // ad service
  void onInitComplete() override;
  void onInitFailed(kv::AdError error, std::string_view message) override;
};
