#include "ads/BannerAd.h"

#include <string>
#include <utility>

#include "flow/Keys.h"
#include "platform/app.h"
#include "platform/prefs.h"

void BannerAd::describe(kv::ClassBuilder<BannerAd>& c) {
  c.field("_bannerPosition", &BannerAd::_bannerPosition)
      .field("_androidAdUnitId", &BannerAd::_androidAdUnitId)
      .field("_adUnitId", &BannerAd::_adUnitId)
      .op("LoadBanner", &BannerAd::LoadBanner)
      .op("ShowBannerAd", &BannerAd::ShowBannerAd)
      .op("HideBannerAd", &BannerAd::HideBannerAd);
}

void BannerAd::onCreated() {
  if (kv::prefs().contains(keys::AdsRemoved.name)) return;
  _adUnitId = _androidAdUnitId;
  kv::ads().bannerSetPosition(_bannerPosition);
  start(ShowBanner());
}

kv::TimedSequence BannerAd::ShowBanner() {
  co_await kv::seconds(0.5);
  LoadBanner();
}

// The client keeps these callbacks past a scene load, so they hold a checked reference,
// never this pointer.
void BannerAd::LoadBanner() {
  const kv::Ref<BannerAd> self(this);
  kv::BannerLoadCallbacks callbacks;
  callbacks.loaded = [self] {
    if (BannerAd* b = self.get()) b->OnBannerLoaded();
  };
  callbacks.error = [self](std::string_view message) {
    if (BannerAd* b = self.get()) b->OnBannerError(message);
  };
  kv::ads().bannerLoad(_adUnitId, std::move(callbacks));
}

void BannerAd::ShowBannerAd() {
  const kv::Ref<BannerAd> self(this);
  kv::BannerShowCallbacks callbacks;
  callbacks.clicked = [self] {
    if (BannerAd* b = self.get()) b->OnBannerClicked();
  };
  callbacks.hidden = [self] {
    if (BannerAd* b = self.get()) b->OnBannerHidden();
  };
  callbacks.shown = [self] {
    if (BannerAd* b = self.get()) b->OnBannerShown();
  };
  kv::ads().bannerShow(_adUnitId, std::move(callbacks));
}

void BannerAd::HideBannerAd() { kv::ads().bannerHide(false); }

// The banner belongs to the menu: a load that comes back after a level was chosen waits
// for the next menu instead of covering the level.
void BannerAd::OnBannerLoaded() {
  kv::log("Loaded");
  if (!object().activeInHierarchy()) return;
  ShowBannerAd();
}

// No second try: the menu goes without a banner until the next scene load.
void BannerAd::OnBannerError(std::string_view message) { kv::log("Banner Error: " + std::string(message)); }
