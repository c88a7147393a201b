#include "ads/InterAd.h"

#include <string>

#include "flow/Keys.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/scene.h"

void InterAd::describe(kv::ClassBuilder<InterAd>& c) {
  c.field("_androidAdUnitId", &InterAd::_androidAdUnitId)
      .field("_adUnitId", &InterAd::_adUnitId)
      .op("LoadAd", &InterAd::LoadAd)
      .op("ShowAd", &InterAd::ShowAd);
}

void InterAd::onBegin() {
  if (!kv::prefs().contains(keys::AdsRemoved.name)) start(StartLoading());
}

kv::TimedSequence InterAd::StartLoading() {
  co_await kv::seconds(1);
  _adUnitId = _androidAdUnitId;
  LoadAd();
}

void InterAd::LoadAd() {
  kv::log("Loading Ad: " + _adUnitId);
  kv::ads().load(_adUnitId, this);
}

void InterAd::ShowAd() {
  kv::log("Showing Ad: " + _adUnitId);
  ++showingsUnderway_;
  kv::ads().show(_adUnitId, this);
}

void InterAd::onAdLoaded(std::string_view /*unit*/) {}

// No second load: there is no interstitial until the next scene load, and a player who
// pressed restart or back to menu is not kept waiting for one.
void InterAd::onAdFailedToLoad(std::string_view unit, kv::AdError error, std::string_view message) {
  kv::log("Error loading Ad Unit: " + std::string(unit) + " - " + std::string(kv::adErrorName(error)) + " - " +
          std::string(message));
  payOwedReload();
}

// A showing that never came still ends the wait of a pressed restart or back to menu. A
// request refused because an ad is already on screen (continue past the last level asks
// twice) leaves the reload to the end of that ad, so the scene is not swapped under it.
void InterAd::onAdShowFailure(std::string_view unit, kv::AdError error, std::string_view message) {
  kv::log("Error showing Ad Unit " + std::string(unit) + ": " + std::string(kv::adErrorName(error)) + " - " +
          std::string(message));
  if (!finishShowing()) payOwedReload();
}

void InterAd::onAdShowStart(std::string_view /*unit*/) {}

void InterAd::onAdShowClick(std::string_view /*unit*/) {}

void InterAd::onAdShowComplete(std::string_view unit, kv::AdShowState state) {
  if (unit != _adUnitId) return;
  const bool othersUnderway = finishShowing();
  // A skipped ad loads nothing more in this scene load, but the reload it stood for is due.
  if (state != kv::AdShowState::Completed) {
    if (!othersUnderway) payOwedReload();
    return;
  }
  kv::log("Interstitial ad completed");
  kv::ads().load(_adUnitId, this);
  payOwedReload();
}

bool InterAd::finishShowing() {
  if (showingsUnderway_ > 0) --showingsUnderway_;
  return showingsUnderway_ > 0;
}

void InterAd::payOwedReload() {
  kv::PrefsStore& prefs = kv::prefs();
  if (!prefs.contains(keys::LoadScene.name)) return;
  prefs.erase(keys::LoadScene.name);
  kv::loadScene(0);
}
