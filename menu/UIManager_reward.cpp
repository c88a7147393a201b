// The timed reward (once per waiting period, paid by the rewarded ad), the maker's pages
// and the grant operations of the menu's store controls.
#include <cstdint>
#include "flow/Counts.h"
#include <string>

#include "flow/Keys.h"
#include "menu/UIManager.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/registry.h"

namespace {

constexpr std::uint64_t kTicksPerMillisecond = 10000;
constexpr int kReadyMarker = 0;
constexpr int kFreedomSkin = 8;

}  // namespace

// A clock set back before the last press wraps the difference round to a huge wait already
// served: the reward counts as ready rather than locking the player out.
bool UIManager::Ready() {
  const std::uint64_t now = kv::app().nowTicks();
  const std::uint64_t elapsedMs = (now - lastTimeClicked) / kTicksPerMillisecond;
  const float remaining = (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
  if (remaining > 0) return false;
  ClickButton.object().child(kReadyMarker).setActive(true);
  return true;
}

void UIManager::startTimedReward() {
  if (keys::has(keys::LastTimeClicked)) {
    const std::string text = keys::load(keys::LastTimeClicked);
    if (!keys::parseMoment(text, lastTimeClicked)) {
      // Only the reward button writes this key; anything else in it reads as no press at all.
      kv::log("UIManager: \"LastTimeClicked\" holds " + keys::quotedForLog(text) + ", not a moment; read as absent");
      lastTimeClicked = 0;
    }
  }
  if (!Ready()) ClickButton.setInteractable(false);
  if (!kv::app().internetReachable()) ClickButton.setInteractable(false);
}

// While offline a ready button stays off with its marker shown, and comes on in the first
// frame after the connection returns.
void UIManager::frameTimedReward() {
  if (ClickButton.interactable()) return;
  if (!Ready()) return;
  ClickButton.setInteractable(true);
  if (!kv::app().internetReachable()) ClickButton.setInteractable(false);
}

// The press is recorded as soon as the ad is asked for; the rewarded ad pays when it ends.
void UIManager::RewardClick() {
  if (!kv::app().internetReachable()) {
    mknchCNX.setActive(true);
    return;
  }
  kv::callOperation(rewardedAd, "RewardedAd", "ShowAd", kClassName);
  lastTimeClicked = kv::app().nowTicks();
  keys::store(keys::LastTimeClicked, keys::formatMoment(lastTimeClicked));
}

void UIManager::openLink(const std::string& url) {
  if (kv::app().internetReachable()) kv::callOperation(basicAD, "InterAd", "ShowAd", kClassName);
  kv::app().openUrl(url);
}

void UIManager::OpenInstagram() { openLink(instagramUrl); }
void UIManager::OpenFB() { openLink(facebookUrl); }
void UIManager::OpenLinkedIn() { openLink(linkedInUrl); }

// The ad start-up reads the key at every scene load; nothing else changes now.
void UIManager::RemoveAds() { keys::store(keys::AdsRemoved, 1); }

void UIManager::grantCoins(std::int32_t amount) {
  coins = counts::add(coins, amount);
  keys::store(keys::Coin, coins);
  kv::loadScene(0);
}

void UIManager::GainSmallCoins() { grantCoins(500); }
void UIManager::GainMidCoins() { grantCoins(5000); }
void UIManager::GainBigCoins() { grantCoins(10000); }

void UIManager::GainFreedom() {
  kv::prefs().storeInt(keys::skinSold(kFreedomSkin), kFreedomSkin);
  kv::loadScene(0);
}
