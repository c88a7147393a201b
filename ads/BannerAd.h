// The menu's banner: loaded shortly after the scene loads and shown as soon as it is in.
// Play mode hides it (HideBannerAd, or the same hide from the level buttons).
#pragma once
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/sequence.h"

class BannerAd : public kv::BehaviourOf<BannerAd> {
 public:
  static constexpr std::string_view kClassName = "BannerAd";
  static void describe(kv::ClassBuilder<BannerAd>& c);

  kv::BannerPosition _bannerPosition = kv::BannerPosition::TopCenter;
  std::string _androidAdUnitId = "Banner";  // every system
  std::string _adUnitId;                    // the unit in use, from creation on

  void onCreated() override;

  void LoadBanner();
  void ShowBannerAd();
  void HideBannerAd();

 private:
  kv::TimedSequence ShowBanner();

  // banner callbacks; they reach this controller only while it still exists
  void OnBannerLoaded();
  void OnBannerError(std::string_view message);
  void OnBannerClicked() {}
  void OnBannerShown() {}
  void OnBannerHidden() {}
};
