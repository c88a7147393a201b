/*
 * Drives ad service start-up from two sides: creation reads the stored removal flag and makes the
 * first request, and the frame hook repeats the request while the service is down. Both go through
 * InitializeAds, which picks the game id and hands this object over as the listener for the
 * outcome.
 */
#include "ads/AdsInitializer.h"

#include <string>

#include "flow/Keys.h"
#include "platform/app.h"
#include "platform/prefs.h"

void AdsInitializer::describe(kv::ClassBuilder<AdsInitializer>& c) {
  c.field("_androidGameId", &AdsInitializer::_androidGameId)
      .field("_iOSGameId", &AdsInitializer::_iOSGameId)
      .field("_testMode", &AdsInitializer::_testMode)
      .field("_gameId", &AdsInitializer::_gameId)
      .field("removedAds", &AdsInitializer::removedAds)
      .op("InitializeAds", &AdsInitializer::InitializeAds);
}

void AdsInitializer::onCreated() {
  kv::PrefsStore& prefs = kv::prefs();
  // The value counts here as well as the key: a stored 0 still starts the service.
  if (prefs.contains(keys::AdsRemoved.name)) {
    removedAds = prefs.loadInt(keys::AdsRemoved.name);
    if (removedAds == 1) return;
  } else {
    removedAds = 0;
  }
  InitializeAds();
}

void AdsInitializer::InitializeAds() {
  // InitializeAds is also registered as an operation, so it tests the flag itself instead of
  // relying on its callers.
  if (removedAds == 1) return;
  _gameId = kv::app().os() == kv::OsKind::IOS ? _iOSGameId : _androidGameId;
  kv::ads().initialize(_gameId, _testMode, this);
}

// No limit and no back-off: the service is asked every frame until it is up.
void AdsInitializer::onFrame() {
  if (removedAds != 1 && !kv::ads().isInitialized()) InitializeAds();
}

void AdsInitializer::onInitComplete() { kv::log("Ads initialization complete."); }

void AdsInitializer::onInitFailed(kv::AdError error, std::string_view message) {
  kv::log("Ads initialization failed: " + std::string(kv::adErrorName(error)) + " - " + std::string(message));
}
