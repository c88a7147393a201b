/*
 * Switches the scene between menu and play, and keeps the menu's wallet display, volumes and
 * stored values up to date. `onCreated` reads flags left in the key store to choose the mode,
 * `PlayLevel` leaves the menu for a chosen level, and `onAppQuit` sets the flags so that the next
 * start opens the menu. The two modes are opposite settings of the same six objects, so an object
 * added to one switch belongs in all of them. The store carries the level, the flags, the coins
 * and the volumes from one part or run to the next.
 */
#include "menu/UIManager.h"

#include <string>

#include "flow/Keys.h"
#include "platform/ads.h"
#include "platform/app.h"

// The strings are the names by which the scene and scripts reach these members. They are matched
// as text, so renaming one here breaks its bindings without a compile error, while a C++ member
// can be renamed freely if its string stays.
void UIManager::describe(kv::ClassBuilder<UIManager>& c) {
  c.field("Swipes", &UIManager::Swipes)
      .field("bgCharacters", &UIManager::bgCharacters)
      .field("levelsLOLO", &UIManager::levelsLOLO)
      .field("Manager", &UIManager::Manager)
      .field("Dungeon", &UIManager::Dungeon)
      .field("virtualCamera", &UIManager::virtualCamera)
      .field("UI", &UIManager::UI)
      .field("levelss", &UIManager::levelss)
      .instanceRef("instance", &UIManager::instance)
      .field("CoinText", &UIManager::CoinText)
      .field("totallightCoinstext", &UIManager::totallightCoinstext)
      .field("totalStarsText", &UIManager::totalStarsText)
      .field("totalLelvelsUnlockedText", &UIManager::totalLelvelsUnlockedText)
      .field("audio", &UIManager::audio)
      .field("sfx", &UIManager::sfx)
      .field("musicSlider", &UIManager::musicSlider)
      .field("SFXSlider", &UIManager::SFXSlider)
      .field("rewardedAd", &UIManager::rewardedAd)
      .field("totalStars", &UIManager::totalStars)
      .field("recentScore", &UIManager::recentScore)
      .field("coins", &UIManager::coins)
      .field("SelectIndex", &UIManager::SelectIndex)
      .field("levelIndex", &UIManager::levelIndex)
      .field("highlevelOpened", &UIManager::highlevelOpened)
      .field("isSkin1Sold", &UIManager::isSkin1Sold)
      .field("isSkin2Sold", &UIManager::isSkin2Sold)
      .field("isSkin3Sold", &UIManager::isSkin3Sold)
      .field("isSkin4Sold", &UIManager::isSkin4Sold)
      .field("isSkin5Sold", &UIManager::isSkin5Sold)
      .field("isSkin6Sold", &UIManager::isSkin6Sold)
      .field("isSkin7Sold", &UIManager::isSkin7Sold)
      .field("isSkin8Sold", &UIManager::isSkin8Sold)
      .field("isSkin9Sold", &UIManager::isSkin9Sold)
      .field("isSkin10Sold", &UIManager::isSkin10Sold)
      .field("isSkin11Sold", &UIManager::isSkin11Sold)
      .field("isSkin12Sold", &UIManager::isSkin12Sold)
      .field("skins", &UIManager::skins)
      .field("Conragts", &UIManager::Conragts)
      .field("Notyet", &UIManager::Notyet)
      .field("mknchCNX", &UIManager::mknchCNX)
      .field("sucessFX", &UIManager::sucessFX)
      .field("CheckMarks", &UIManager::CheckMarks)
      .field("done", &UIManager::done)
      .field("vfx", &UIManager::vfx)
      .field("msToWait", &UIManager::msToWait)
      .field("ClickButton", &UIManager::ClickButton)
      .field("lastTimeClicked", &UIManager::lastTimeClicked)
      .field("PowerUpsCoins", &UIManager::PowerUpsCoins)
      .field("PowerUps", &UIManager::PowerUps)
      .field("visibilityTimes", &UIManager::visibilityTimes)
      .field("AntiWallTimes", &UIManager::AntiWallTimes)
      .field("AntiObstaclesTimes", &UIManager::AntiObstaclesTimes)
      .field("EagleVisionTimes", &UIManager::EagleVisionTimes)
      .field("SlowDownTimes", &UIManager::SlowDownTimes)
      .field("visibilityDuration", &UIManager::visibilityDuration)
      .field("antiWallDuration", &UIManager::antiWallDuration)
      .field("AntiObstaclesDuration", &UIManager::AntiObstaclesDuration)
      .field("EagleVisionDuration", &UIManager::EagleVisionDuration)
      .field("SlowDownDuration", &UIManager::SlowDownDuration)
      .field("visibilityUpgradeCoins", &UIManager::visibilityUpgradeCoins)
      .field("antiwallupgradeCoins", &UIManager::antiwallupgradeCoins)
      .field("antiobstacleUpgradeCoins", &UIManager::antiobstacleUpgradeCoins)
      .field("slowDownUpgradeCoins", &UIManager::slowDownUpgradeCoins)
      .field("EagleVisionUpgradeCoins", &UIManager::EagleVisionUpgradeCoins)
      .field("UpgradeVisibilityTimes", &UIManager::UpgradeVisibilityTimes)
      .field("UpgradeAntiWallTimes", &UIManager::UpgradeAntiWallTimes)
      .field("UpgradeAntiObstacleTimes", &UIManager::UpgradeAntiObstacleTimes)
      .field("UpgradeSlowDownTimes", &UIManager::UpgradeSlowDownTimes)
      .field("UpgradeEagleVisionTimes", &UIManager::UpgradeEagleVisionTimes)
      .field("MaxTimes", &UIManager::MaxTimes)
      .field("MaxUpgradeTimes", &UIManager::MaxUpgradeTimes)
      .field("hasStars", &UIManager::hasStars)
      .field("HasCoins", &UIManager::HasCoins)
      .field("basicAD", &UIManager::basicAD)
      .field("instagramUrl", &UIManager::instagramUrl)
      .field("facebookUrl", &UIManager::facebookUrl)
      .field("linkedInUrl", &UIManager::linkedInUrl);

  // The shop tables name these operations as text, so the spellings must agree to the letter,
  // uneven capitals included: "Selectsix" and "UpgradeVisiblity" are found, a tidied form would
  // not be. A new offer needs its buy and select operations added here as well as its row in the
  // table.
  c.op("PlayLevel", &UIManager::PlayLevel)
      .op("ChangeVolumeMusic", &UIManager::ChangeVolumeMusic)
      .op("ChangeVolumeSFX", &UIManager::ChangeVolumeSFX)
      .op("SaveVolumes", &UIManager::SaveVolumes)
      .op("BuyFirstSkin", &UIManager::BuyFirstSkin)
      .op("BuySecondSkin", &UIManager::BuySecondSkin)
      .op("BuyThirdSkin", &UIManager::BuyThirdSkin)
      .op("BuyLastSkin", &UIManager::BuyLastSkin)
      .op("BuyVikingSkin", &UIManager::BuyVikingSkin)
      .op("BuyfinnSkin", &UIManager::BuyfinnSkin)
      .op("BuyLaCasaSkin", &UIManager::BuyLaCasaSkin)
      .op("BuyLuffySkin", &UIManager::BuyLuffySkin)
      .op("BuyPeakySkin", &UIManager::BuyPeakySkin)
      .op("BuySmurfSkin", &UIManager::BuySmurfSkin)
      .op("BuyKingSkin", &UIManager::BuyKingSkin)
      .op("BuyGenieSkin", &UIManager::BuyGenieSkin)
      .op("SelectDefault", &UIManager::SelectDefault)
      .op("SelectOne", &UIManager::SelectOne)
      .op("SelectTwo", &UIManager::SelectTwo)
      .op("SelectThree", &UIManager::SelectThree)
      .op("SelectFour", &UIManager::SelectFour)
      .op("SelectFive", &UIManager::SelectFive)
      .op("Selectsix", &UIManager::Selectsix)
      .op("Selectseven", &UIManager::Selectseven)
      .op("SelectEight", &UIManager::SelectEight)
      .op("SelectNine", &UIManager::SelectNine)
      .op("SelectTen", &UIManager::SelectTen)
      .op("SelectEleven", &UIManager::SelectEleven)
      .op("SelectTwelve", &UIManager::SelectTwelve)
      .op("SaveCoinsShop", &UIManager::SaveCoinsShop)
      .op("BuyVisibility", &UIManager::BuyVisibility)
      .op("BuyAntiWall", &UIManager::BuyAntiWall)
      .op("BuyAntiObstacle", &UIManager::BuyAntiObstacle)
      .op("BuySlowDown", &UIManager::BuySlowDown)
      .op("BuyEagleVision", &UIManager::BuyEagleVision)
      .op("UpgradeVisiblity", &UIManager::UpgradeVisiblity)
      .op("Upgradeantiwall", &UIManager::Upgradeantiwall)
      .op("Upgradeantiobstacle", &UIManager::Upgradeantiobstacle)
      .op("Upgradeslowdown", &UIManager::Upgradeslowdown)
      .op("UpgradeEagleVision", &UIManager::UpgradeEagleVision)
      .op("Ready", &UIManager::Ready)
      .op("RewardClick", &UIManager::RewardClick)
      .op("OpenInstagram", &UIManager::OpenInstagram)
      .op("OpenFB", &UIManager::OpenFB)
      .op("OpenLinkedIn", &UIManager::OpenLinkedIn)
      .op("RemoveAds", &UIManager::RemoveAds)
      .op("GainSmallCoins", &UIManager::GainSmallCoins)
      .op("GainMidCoins", &UIManager::GainMidCoins)
      .op("GainBigCoins", &UIManager::GainBigCoins)
      .op("GainFreedom", &UIManager::GainFreedom);
}

// The scene comes up in menu mode; the carried flags decide whether it stays there.
void UIManager::onCreated() {
  instance = this;
  // A restart goes straight back into play, with the same six settings as `PlayLevel`. The flag is
  // only read here, not erased, so it still stands after this start-up.
  if (keys::has(keys::Restart)) {
    object().setActive(false);
    Dungeon.setActive(false);
    virtualCamera.setActive(true);
    UI.setActive(true);
    levelss.setActive(true);
    Manager.setActive(true);
  }
  // Tested second, so the menu wins when both flags are set: each object switched for play above
  // is switched back below.
  if (!keys::has(keys::MenuReturn)) return;
  object().setActive(true);
  Dungeon.setActive(true);
  virtualCamera.setActive(false);
  UI.setActive(false);
  levelss.setActive(false);
  Manager.setActive(false);
  // Good for one start only. Left in the store, it would force the menu on later loads too, even
  // those meant to restart a level.
  keys::erase(keys::MenuReturn);
}

// Set-up of the play run starts when `Manager` comes on, and reads the level stored first.
void UIManager::PlayLevel(int levelIndex) {
  // The level is handed over through the store alone. The parameter hides the field of the same
  // name, so the field `levelIndex` keeps its old value.
  keys::store(keys::levelSelector, levelIndex);
  kv::ads().bannerHide(false);
  object().setActive(false);
  Dungeon.setActive(false);
  virtualCamera.setActive(true);
  levelss.setActive(true);
  Manager.setActive(true);
  UI.setActive(true);
}

void UIManager::onAppQuit() {
  // A quit in the very frame a reload lands (the back key pressed as a grant reloads) meets
  // a menu whose start-up has not run: its wallet and star total are still 0 and writing
  // them would wipe the player's coins and stars. The store already holds both.
  if (started_) {
    keys::store(keys::StarsCollected, totalStars);
    keys::store(keys::Coin, coins);
  }
  // Done whether or not start-up has run, because these flags concern the next launch. With
  // `Restart` gone and `MenuReturn` raised, `onCreated` takes only its menu branch then, even if
  // the player quit in the middle of a level.
  keys::erase(keys::SkipMenu);
  keys::erase(keys::Restart);
  keys::raise(keys::MenuReturn);
}

// Both labels show the same wallet and are rewritten every frame, so code that changes `coins`
// need not refresh them.
void UIManager::onFrame() {
  CoinText.setText(std::to_string(coins));
  PowerUpsCoins.setText(std::to_string(coins));
  frameTimedReward();
}

// The value goes to the mixer unchanged, so the slider's range must already be in the mixer's own
// units. A name the mixer does not expose is logged and the volume stays as it was. Nothing is
// stored here; that is left to `SaveVolumes`.
void UIManager::ChangeVolumeMusic(float volume) {
  if (!audio.setFloat("MyExposedParam", volume))
    kv::log("UIManager.ChangeVolumeMusic: the music mixer exposes no MyExposedParam");
}

void UIManager::ChangeVolumeSFX(float volume) {
  if (!sfx.setFloat("VolumeSFX", volume)) kv::log("UIManager.ChangeVolumeSFX: the effects mixer exposes no VolumeSFX");
}

// Stores the slider positions and does not ask the mixers, so what is kept is what the player
// sees, even if a mixer refused the value.
void UIManager::SaveVolumes() {
  keys::store(keys::music, musicSlider.value());
  keys::store(keys::SFX, SFXSlider.value());
}
