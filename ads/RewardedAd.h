// The rewarded video. Watched to its end it pays by what is on screen: 10 coins in the menu,
// a revive on the game-over panel, or the victory bonus of 10 coins, which has its own wait
// kept under "LastTimeMoreClicked". With ads removed every request pays at once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/ui.h"

class RewardedAd : public kv::BehaviourOf<RewardedAd>, public kv::AdLoadListener, public kv::AdShowListener {
 public:
  static constexpr std::string_view kClassName = "RewardedAd";
  static void describe(kv::ClassBuilder<RewardedAd>& c);

  std::string _androidAdUnitId = "Rewarded_Android";  // every system
  kv::Object MainMenu;                                // the menu controller's object; may be empty
  kv::Object gameplayUI;                              // the play HUD; may be empty
  kv::Button ClickButton;                             // the victory-bonus button
  kv::Button rewardButton;                            // the menu's reward button
  std::uint64_t lastTimeClicked = 0;                  // moment of the last victory bonus, in ticks
  std::uint64_t lastTimeClickedd = 0;
  float msToWait = 0;             // the victory-bonus wait, in milliseconds; from the scene
  kv::Object internetConnection;  // the menu's no-connection notice
  kv::Image image;                // the reward button's picture
  std::string sprite;             // put on `image` once ads are removed
  std::string _adUnitId;          // the unit in use, from creation on

  void onCreated() override;
  void onBegin() override;
  void onFrame() override;

  void LoadAd();
  void ShowAd();       // requests a reward
  void RewardClick();  // pays the victory bonus and starts its wait
  bool Ready();        // the victory-bonus wait is over

  // ad service
  void onAdLoaded(std::string_view unit) override;
  void onAdFailedToLoad(std::string_view unit, kv::AdError error, std::string_view message) override;
  void onAdShowFailure(std::string_view unit, kv::AdError error, std::string_view message) override;
  void onAdShowStart(std::string_view unit) override;
  void onAdShowClick(std::string_view unit) override;
  void onAdShowComplete(std::string_view unit, kv::AdShowState state) override;

 private:
  kv::TimedSequence LoadAwedi();
  void payReward();  // by what is on screen
  void menuReward();
  void playReward();
};
