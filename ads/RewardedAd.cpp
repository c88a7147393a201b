/*
 * Loads a rewarded video half a second after creation, shows it on request and pays when it
 * completes. ShowAd leads to payReward either through onAdShowComplete or, once ads are removed,
 * directly; payReward then chooses the menu or the play branch by which object is active. Coins
 * are changed in the live controller by field name first and then saved. Separately,
 * lastTimeClicked and msToWait decide each frame whether the victory-bonus button can be pressed.
 */
#include "ads/RewardedAd.h"
#include "flow/Counts.h"

#include <optional>
#include <string>

#include "flow/Keys.h"
#include "ads/BonusWait.h"
#include "ads/ClassLink.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/prefs.h"

namespace {
constexpr std::string_view kMenuRewardText = "10 LC\n Wait 12 hours to Claim your next reward";
}

void RewardedAd::describe(kv::ClassBuilder<RewardedAd>& c) {
  c.field("_androidAdUnitId", &RewardedAd::_androidAdUnitId)
      .field("MainMenu", &RewardedAd::MainMenu)
      .field("gameplayUI", &RewardedAd::gameplayUI)
      .field("ClickButton", &RewardedAd::ClickButton)
      .field("rewardButton", &RewardedAd::rewardButton)
      .field("lastTimeClicked", &RewardedAd::lastTimeClicked)
      .field("lastTimeClickedd", &RewardedAd::lastTimeClickedd)
      .field("msToWait", &RewardedAd::msToWait)
      .field("internetConnection", &RewardedAd::internetConnection)
      .field("image", &RewardedAd::image)
      .field("sprite", &RewardedAd::sprite)
      .field("_adUnitId", &RewardedAd::_adUnitId)
      .op("LoadAd", &RewardedAd::LoadAd)
      .op("ShowAd", &RewardedAd::ShowAd)
      .op("RewardClick", &RewardedAd::RewardClick)
      .op("Ready", &RewardedAd::Ready);
}

void RewardedAd::onCreated() {
  // With the key present nothing is loaded and _adUnitId stays as it was; ShowAd tests the same
  // key and pays without using the unit.
  if (kv::prefs().contains(keys::AdsRemoved.name)) {
    image.setPicture(sprite);
    return;
  }
  _adUnitId = _androidAdUnitId;
  start(LoadAwedi());
}

kv::TimedSequence RewardedAd::LoadAwedi() {
  co_await kv::seconds(0.5);
  LoadAd();
}

void RewardedAd::LoadAd() {
  kv::log("Loading Ad: " + _adUnitId);
  kv::ads().load(_adUnitId, this);
}

void RewardedAd::onBegin() {
  kv::PrefsStore& prefs = kv::prefs();
  if (prefs.contains(keys::LastTimeMoreClicked.name)) {
    const std::string stored = prefs.loadText(keys::LastTimeMoreClicked.name);
    // Without a usable moment lastTimeClicked keeps its value, 0 by default. The elapsed time is
    // then counted from year 1, about 6.3e13 ms by the year 2000, so a 12-hour wait of 43,200,000
    // ms reads as over.
    if (const std::optional<std::uint64_t> moment = parseMoment(stored)) {
      lastTimeClicked = *moment;
    } else {
      // Only RewardClick writes the key; anything else in it is not a moment we can wait on.
      kv::log("RewardedAd: \"LastTimeMoreClicked\" holds " + keys::quotedForLog(stored) + ", not a moment; read as absent");
    }
  }
  // This can switch the button off but not on; onFrame switches it on when the wait ends.
  if (!Ready()) ClickButton.setInteractable(false);
}

bool RewardedAd::Ready() { return bonusReady(kv::app().nowTicks(), lastTimeClicked, msToWait); }

// The bonus button is also the victory panel's button that the HUD switches with the
// connection. Left alone, each would undo the other: the HUD would offer the bonus before its
// wait is over, and this would offer it offline. So it is pressable only when the wait is over
// and, unless ads are gone, only while the connection is there.
void RewardedAd::onFrame() {
  const bool ready = Ready();
  // A pressable button is taken back for an unfinished wait, not for a lost connection. The
  // connection is tested just when the button is about to be switched on.
  if (ClickButton.interactable()) {
    if (!ready) ClickButton.setInteractable(false);
    return;
  }
  if (ready && (kv::prefs().contains(keys::AdsRemoved.name) || kv::app().internetReachable())) ClickButton.setInteractable(true);
}

void RewardedAd::ShowAd() {
  if (!kv::prefs().contains(keys::AdsRemoved.name)) {
    kv::ads().show(_adUnitId, this);
    return;
  }
  payReward();
}

void RewardedAd::payReward() {
  // The two tests are independent, and an empty reference counts as not on screen. If neither
  // object is active, nothing is paid.
  if (MainMenu && MainMenu.activeInHierarchy()) menuReward();
  if (gameplayUI && gameplayUI.activeInHierarchy()) playReward();
}

void RewardedAd::menuReward() {
  // The button is switched off before the menu is looked up, so it goes off even when the
  // UIManager cannot be reached.
  rewardButton.setInteractable(false);
  rewardButton.object().child(0).setActive(false);
  kv::Behaviour* menu = adlink::behaviourOn(MainMenu, "UIManager", kClassName);
  if (!menu) return;
  const kv::Object panel = adlink::objectField(*menu, "Conragts", kClassName);
  panel.setActive(true);
  if (const kv::Text label = panel.find<kv::Text>()) {
    label.setText(std::string(kMenuRewardText));
  } else {
    kv::log("RewardedAd: no text label in UIManager.Conragts");
  }
  if (const std::optional<std::int64_t> coins = adlink::intField(*menu, "coins", kClassName)) {
    // The total is saved after the live field took it, so the menu and the preferences agree: 40
    // coins become 50 in both. If the field cannot be read or set, the stored wallet is left
    // alone.
    const auto wallet = counts::add(static_cast<std::int32_t>(*coins), 10);
    if (adlink::setField(*menu, "coins", kv::FieldValue{std::int64_t{wallet}}, kClassName))
      kv::prefs().storeInt(keys::Coin.name, wallet);
  }
  adlink::objectField(*menu, "vfx", kClassName).find<kv::Particles>().play();
  adlink::objectField(*menu, "sucessFX", kClassName).find<kv::AudioPlayer>().play();
}

void RewardedAd::playReward() {
  kv::Behaviour* record = adlink::instanceOf("GameManager", "instance", kClassName);
  if (!record) return;
  // Game over is tested before victory, so if both panels were active the revive would be called
  // and no bonus paid.
  if (adlink::objectField(*record, "GameOver", kClassName).activeInHierarchy()) {
    if (kv::Behaviour* hud = adlink::behaviourOn(gameplayUI, "GUIevents", kClassName))
      kv::callOperation(*hud, "Revive", {}, kClassName);
  } else if (adlink::objectField(*record, "Victory", kClassName).activeInHierarchy()) {
    RewardClick();
  }
}

void RewardedAd::RewardClick() {
  // The wait starts and is stored before the coins are touched, so it runs even if the GameManager
  // record cannot be reached. Storing it lets onBegin pick up the same wait after a scene load.
  lastTimeClicked = kv::app().nowTicks();
  kv::prefs().storeText(keys::LastTimeMoreClicked.name, std::to_string(lastTimeClicked));
  if (kv::Behaviour* record = adlink::instanceOf("GameManager", "instance", kClassName)) {
    if (const std::optional<std::int64_t> coins = adlink::intField(*record, "Coins", kClassName)) {
      const auto total = counts::add(static_cast<std::int32_t>(*coins), 10);
      if (adlink::setField(*record, "Coins", kv::FieldValue{std::int64_t{total}}, kClassName))
        kv::prefs().storeInt(keys::CollectedCoins.name, total);
    }
  }
  // Switched off here at once; onFrame keeps it off because Ready now measures from the new
  // moment.
  ClickButton.setInteractable(false);
}

void RewardedAd::onAdLoaded(std::string_view unit) { kv::log("Ad Loaded: " + std::string(unit)); }

// No second load; later requests fail in the client.
void RewardedAd::onAdFailedToLoad(std::string_view unit, kv::AdError error, std::string_view message) {
  kv::log("Error loading Ad Unit " + std::string(unit) + ": " + std::string(kv::adErrorName(error)) + " - " +
          std::string(message));
}

void RewardedAd::onAdShowFailure(std::string_view unit, kv::AdError error, std::string_view message) {
  kv::log("Error showing Ad Unit " + std::string(unit) + ": " + std::string(kv::adErrorName(error)) + " - " +
          std::string(message));
  // The notice belongs to the menu, so a failed showing during play is just logged. No reward is
  // paid on this path.
  if (MainMenu && MainMenu.activeInHierarchy()) internetConnection.setActive(true);
}

void RewardedAd::onAdShowStart(std::string_view /*unit*/) {}

void RewardedAd::onAdShowClick(std::string_view /*unit*/) {}

// A skipped ad pays nothing and loads nothing more in this scene load.
void RewardedAd::onAdShowComplete(std::string_view unit, kv::AdShowState state) {
  // A different unit or an unfinished showing ends here, before any payment.
  if (unit != _adUnitId || state != kv::AdShowState::Completed) return;
  kv::log("Rewarded ad completed");
  // The reward is judged by what is active at this moment, not by what was active when the ad was
  // requested. The next ad is requested after that.
  payReward();
  kv::ads().load(_adUnitId, this);
}
