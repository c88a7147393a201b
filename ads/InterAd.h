// The full-screen interstitial: one is loaded shortly after every scene load and shown when
// the HUD's attempt controls or the menu ask. A play-mode exit that waits for it leaves
// "LoadScene" stored; the end of the ad pays that reload, however the ad ends, but never
// while another showing asked of this controller is still on screen.
#pragma once
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/sequence.h"

class InterAd : public kv::BehaviourOf<InterAd>, public kv::AdLoadListener, public kv::AdShowListener {
 public:
  static constexpr std::string_view kClassName = "InterAd";
  static void describe(kv::ClassBuilder<InterAd>& c);

  std::string _androidAdUnitId = "Interstitial_Android";  // every system
  std::string _adUnitId;                                  // set just before the first load

  void onBegin() override;

  void LoadAd();
  // Asks for a showing; whether ads are removed is the caller's test.
  void ShowAd();

  // ad service
  void onAdLoaded(std::string_view unit) override;
  void onAdFailedToLoad(std::string_view unit, kv::AdError error, std::string_view message) override;
  void onAdShowFailure(std::string_view unit, kv::AdError error, std::string_view message) override;
  void onAdShowStart(std::string_view unit) override;
  void onAdShowClick(std::string_view unit) override;
  void onAdShowComplete(std::string_view unit, kv::AdShowState state) override;

 private:
  kv::TimedSequence StartLoading();
  void payOwedReload();
  // One showing asked of this controller is over; true while others still are not.
  bool finishShowing();

  int showingsUnderway_ = 0;  // show requests whose final callback has not come yet
};
