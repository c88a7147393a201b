// The menu controller: decides the mode after every scene load, owns the coin wallet while
// the menu is shown, and carries the whole menu: progress display, challenge rewards, the
// skin shop, the power-up shop, the timed reward, the social links and the grants.
//
// Its operations are spread over files by feature: UIManager.cpp (mode switch, quit hook,
// volumes, the frame), UIManager_startup.cpp, UIManager_skins.cpp, UIManager_powerups.cpp,
// UIManager_reward.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

class UIManager : public kv::BehaviourOf<UIManager> {
 public:
  static constexpr std::string_view kClassName = "UIManager";

  // level selection and the mode table
  std::vector<kv::Object> Swipes;        // four level pages; page k opens at level 10·(k+1)
  std::vector<kv::Object> bgCharacters;  // the menu's character for each skin, as `skins`
  std::vector<kv::Button> levelsLOLO;    // button i plays level i; its child 1 is the lock mark
  kv::Object Manager;
  kv::Object Dungeon;
  kv::Object virtualCamera;
  kv::Object UI;
  kv::Object levelss;
  static inline kv::Ref<UIManager> instance;

  // progress display and volumes
  kv::Text CoinText;
  kv::Text totallightCoinstext;
  kv::Text totalStarsText;
  kv::Text totalLelvelsUnlockedText;
  kv::AudioMixer audio;
  kv::AudioMixer sfx;
  kv::Slider musicSlider;
  kv::Slider SFXSlider;
  kv::Object rewardedAd;  // the object carrying RewardedAd, reached by its class name
  std::int32_t totalStars = 0;
  std::int32_t recentScore = 0;
  std::int32_t coins = 0;  // the wallet
  std::int32_t SelectIndex = 0;
  std::int32_t levelIndex = 0;
  std::int32_t highlevelOpened = 0;

  // skin shop
  std::int32_t isSkin1Sold = 0;
  std::int32_t isSkin2Sold = 0;
  std::int32_t isSkin3Sold = 0;
  std::int32_t isSkin4Sold = 0;
  std::int32_t isSkin5Sold = 0;
  std::int32_t isSkin6Sold = 0;
  std::int32_t isSkin7Sold = 0;
  std::int32_t isSkin8Sold = 0;
  std::int32_t isSkin9Sold = 0;
  std::int32_t isSkin10Sold = 0;
  std::int32_t isSkin11Sold = 0;
  std::int32_t isSkin12Sold = 0;
  std::vector<kv::Object> skins;  // entry i: its button selects, child "Buy" buys, child "Select" marks

  // message panels and effects
  kv::Object Conragts;
  kv::Object Notyet;
  kv::Object mknchCNX;
  kv::AudioPlayer sucessFX;
  std::vector<kv::Object> CheckMarks;
  bool done = true;
  kv::Particles vfx;

  // timed reward
  float msToWait = 0;
  kv::Button ClickButton;  // child 0 is the ready marker
  std::uint64_t lastTimeClicked = 0;

  // power-up shop
  kv::Text PowerUpsCoins;
  std::vector<kv::Object> PowerUps;  // 0 light, 1 anti-wall, 2 anti-obstacle, 3 slow down, 4 eagle vision
  std::int32_t visibilityTimes = 0;
  std::int32_t AntiWallTimes = 0;
  std::int32_t AntiObstaclesTimes = 0;
  std::int32_t EagleVisionTimes = 0;
  std::int32_t SlowDownTimes = 0;
  std::int32_t visibilityDuration = 0;
  std::int32_t antiWallDuration = 0;
  std::int32_t AntiObstaclesDuration = 0;
  std::int32_t EagleVisionDuration = 0;
  std::int32_t SlowDownDuration = 0;
  std::int32_t visibilityUpgradeCoins = 0;
  std::int32_t antiwallupgradeCoins = 0;
  std::int32_t antiobstacleUpgradeCoins = 0;
  std::int32_t slowDownUpgradeCoins = 0;
  std::int32_t EagleVisionUpgradeCoins = 0;
  std::int32_t UpgradeVisibilityTimes = 0;
  std::int32_t UpgradeAntiWallTimes = 0;
  std::int32_t UpgradeAntiObstacleTimes = 0;
  std::int32_t UpgradeSlowDownTimes = 0;
  std::int32_t UpgradeEagleVisionTimes = 0;
  kv::Object MaxTimes;
  kv::Object MaxUpgradeTimes;

  // hand-over from play mode
  std::int32_t hasStars = 0;
  std::int32_t HasCoins = 0;
  kv::Object basicAD;  // the object carrying InterAd, reached by its class name

  // the maker's pages, set by the scene
  std::string instagramUrl;
  std::string facebookUrl;
  std::string linkedInUrl;

  // hooks
  void onCreated() override;
  void onBegin() override;
  void onFrame() override;
  void onAppQuit() override;

  // mode
  void PlayLevel(int levelIndex);

  // volumes
  void ChangeVolumeMusic(float volume);
  void ChangeVolumeSFX(float volume);
  void SaveVolumes();

  // skin shop
  void BuyFirstSkin();
  void BuySecondSkin();
  void BuyThirdSkin();
  void BuyLastSkin();
  void BuyVikingSkin();
  void BuyfinnSkin();
  void BuyLaCasaSkin();
  void BuyLuffySkin();
  void BuyPeakySkin();
  void BuySmurfSkin();
  void BuyKingSkin();
  void BuyGenieSkin();
  void SelectDefault();
  void SelectOne();
  void SelectTwo();
  void SelectThree();
  void SelectFour();
  void SelectFive();
  void Selectsix();
  void Selectseven();
  void SelectEight();
  void SelectNine();
  void SelectTen();
  void SelectEleven();
  void SelectTwelve();
  void SaveCoinsShop();

  // power-up shop
  void BuyVisibility();
  void BuyAntiWall();
  void BuyAntiObstacle();
  void BuySlowDown();
  void BuyEagleVision();
  void UpgradeVisiblity();
  void Upgradeantiwall();
  void Upgradeantiobstacle();
  void Upgradeslowdown();
  void UpgradeEagleVision();

  // timed reward, links and grants
  bool Ready();
  void RewardClick();
  void OpenInstagram();
  void OpenFB();
  void OpenLinkedIn();
  void RemoveAds();
  void GainSmallCoins();
  void GainMidCoins();
  void GainBigCoins();
  void GainFreedom();

  static void describe(kv::ClassBuilder<UIManager>& c);

 private:
  // start-up steps
  void takeCoinsFromPlay();
  void openLevels();
  void restoreVolumes();
  void writeTotals();
  void payChallenges();
  void startSkinShop();
  void startPowerUpShop();
  void startTimedReward();
  void frameTimedReward();

  // shop steps, by skin number and by panel index
  void buySkin(int n);
  void selectSkin(int k);
  void showSelection();
  void buyCharge(int i);
  void upgrade(int i);
  void unlockPanel(int i);

  void openLink(const std::string& url);
  void grantCoins(std::int32_t amount);

  // The menu start-up has filled the wallet and the star total from the store; until then
  // the quit hook has nothing of its own to write back.
  bool started_ = false;
};
