// The ad controllers: start-up on its own object, the banner on the menu object, the
// interstitial controller on the ad manager (the HUD's AdsManager), the rewarded one with
// the menu, the HUD and their buttons.
#include "ads/AdsInitializer.h"
#include "ads/BannerAd.h"
#include "ads/InterAd.h"
#include "ads/RewardedAd.h"
#include "content/scene/scene0.h"
#include "content/scene/settings.h"

namespace content {

void buildAds(Scene0& s) {
  AdsInitializer& init = s.banner.addBehaviour<AdsInitializer>();
  init._androidGameId = setting("ads.androidGameId");
  init._iOSGameId = setting("ads.iosGameId");
  init._testMode = settingBool("ads.testMode", true);

  s.menu.addBehaviour<BannerAd>();
  s.adsManager.addBehaviour<InterAd>();

  RewardedAd& rewarded = s.rewarded.addBehaviour<RewardedAd>();
  rewarded.MainMenu = s.menu;
  rewarded.gameplayUI = s.ui;
  rewarded.ClickButton = s.victoryBonusButton.get<kv::Button>();
  rewarded.rewardButton = s.menuRewardButton.get<kv::Button>();
  rewarded.image = s.menuRewardImage.get<kv::Image>();
  rewarded.sprite = "noads";
  rewarded.internetConnection = s.internetNotice;
  rewarded.msToWait = settingFloat("ads.victoryBonusWaitMs", 600000);
}

}  // namespace content
