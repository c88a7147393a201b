// The ad-service start-up, the banner and the interstitial over the simulated network:
// what they ask of it, what they log, and the reload an interstitial owes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/Keys.h"
#include "ads/AdsInitializer.h"
#include "ads/BannerAd.h"
#include "ads/InterAd.h"
#include "engine/ads/simulated_ad_client.h"
#include "tests/ads/fake_behaviour_registry.h"
#include "tests/ads/fake_platform.h"

namespace {

using engine::AdKind;
using Outcome = engine::SimulatedAdSettings::ShowOutcome;
constexpr float kDt = 1.0f / 60;

class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    adtest::resetPlatform();
    adtest::platform().ads = &client;
  }
  ~ControllerTest() override {
    adtest::dropSequences();
    adtest::platform().ads = nullptr;
  }

  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds / kDt); i < n; ++i) client.update(kDt);
  }
  void startService() {
    client.initialize("1234567", true, nullptr);
    run(0.5);
  }
  kv::PrefsStore& prefs() { return adtest::platform().prefs; }
  adtest::FakeApp& app() { return adtest::platform().app; }
  int sceneLoads() const { return adtest::platform().sceneLoads; }
  bool logged(std::string_view line) const {
    for (const auto& l : adtest::platform().app.lines)
      if (l == line) return true;
    return false;
  }
  int countLogged(std::string_view line) const {
    int n = 0;
    for (const auto& l : adtest::platform().app.lines) n += l == line;
    return n;
  }

  engine::SimulatedAdClient client{[] { return adtest::platform().app.online; },
                                   [](std::string_view l) { adtest::platform().app.lines.emplace_back(l); }};
};

// ---- ad-service start-up ----

struct StartCase {
  const char* name;
  int adsRemoved;  // -1: key absent
  kv::OsKind os;
  bool testMode;
  int requests;    // after creation and three frames
  const char* gameId;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUp : public ControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, asksWithTheSystemsGameIdUnlessAdsAreRemoved) {
  const StartCase& c = GetParam();
  if (c.adsRemoved >= 0) prefs().storeInt(keys::AdsRemoved.name, c.adsRemoved);
  app().system = c.os;
  AdsInitializer init;
  init._androidGameId = "and-id";
  init._iOSGameId = "ios-id";
  init._testMode = c.testMode;
  init.onCreated();
  for (int i = 0; i < 3; ++i) init.onFrame();  // answers take longer than three frames
  EXPECT_EQ(client.requests().initRequests, c.requests);
  EXPECT_EQ(init.removedAds, c.adsRemoved < 0 ? 0 : c.adsRemoved);
  EXPECT_EQ(init._gameId, c.gameId);
  if (c.requests > 0) {
    EXPECT_EQ(client.lastGameId(), c.gameId);
    EXPECT_EQ(client.lastTestMode(), c.testMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUp,
                         ::testing::Values(StartCase{"android", -1, kv::OsKind::Android, true, 4, "and-id"},
                                           StartCase{"ios", -1, kv::OsKind::IOS, false, 4, "ios-id"},
                                           StartCase{"linux", -1, kv::OsKind::Linux, true, 4, "and-id"},
                                           StartCase{"adsRemoved", 1, kv::OsKind::Android, true, 0, ""},
                                           StartCase{"removedWithAnotherValue", 2, kv::OsKind::Android, true, 4, "and-id"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, startUpAsksEveryFrameUntilTheServiceIsUp) {
  app().online = false;
  AdsInitializer init;
  init._androidGameId = "and-id";
  init.onCreated();
  for (int i = 0; i < 60; ++i) {
    client.update(kDt);
    init.onFrame();
  }
  EXPECT_EQ(client.requests().initRequests, 61);
  EXPECT_GE(countLogged("Ads initialization failed: NO_CONNECTION - No internet connection"), 30);
  app().online = true;
  for (int i = 0; i < 60; ++i) {
    client.update(kDt);
    init.onFrame();
  }
  ASSERT_TRUE(client.isInitialized());
  EXPECT_TRUE(logged("Ads initialization complete."));
  const int asked = client.requests().initRequests;
  for (int i = 0; i < 60; ++i) {
    client.update(kDt);
    init.onFrame();
  }
  EXPECT_EQ(client.requests().initRequests, asked);
}

// ---- banner ----

TEST_F(ControllerTest, bannerLoadsHalfASecondInAndShowsAtTheTopCentre) {
  startService();
  auto banner = std::make_unique<BannerAd>();
  adtest::attach(*banner);
  banner->onCreated();
  EXPECT_EQ(banner->_adUnitId, "Banner");
  EXPECT_EQ(adtest::platform().waitLengths, std::vector<double>{0.5});
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 0);
  adtest::passWaits();
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 1);
  run(0.5);
  EXPECT_TRUE(logged("Loaded"));
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 1);
  run(0.5);
  EXPECT_TRUE(client.banner().visible);
  EXPECT_EQ(client.banner().position, kv::BannerPosition::TopCenter);
  EXPECT_EQ(client.banner().unit, "Banner");
  banner->HideBannerAd();
  EXPECT_FALSE(client.banner().visible);
  run(1);  // the hidden callback finds its controller and does nothing
  adtest::destroy(*banner);
}

// A level chosen after the banner has loaded but before it is on screen: the hide that comes
// with play mode wins, and the level is not covered.
TEST_F(ControllerTest, bannerHiddenWhileItsShowIsOnTheWayStaysHidden) {
  startService();
  BannerAd banner;
  adtest::attach(banner);
  banner.onCreated();
  adtest::passWaits();
  run(0.5);
  ASSERT_TRUE(logged("Loaded"));
  ASSERT_EQ(client.requests().shows(AdKind::Banner), 1);
  banner.HideBannerAd();
  run(1);
  EXPECT_FALSE(client.banner().visible);
  adtest::destroy(banner);
}

TEST_F(ControllerTest, bannerStaysOffWhenAdsAreRemovedWhateverTheValue) {
  startService();
  prefs().storeInt(keys::AdsRemoved.name, 0);
  BannerAd banner;
  adtest::attach(banner);
  banner.onCreated();
  adtest::passWaits();
  run(2);
  EXPECT_TRUE(adtest::platform().waitLengths.empty());
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 0);
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 0);
  EXPECT_EQ(banner._adUnitId, "");
  adtest::destroy(banner);
}

TEST_F(ControllerTest, bannerLoadErrorIsLoggedAndNotRetried) {
  startService();
  client.settings().loadsFill = false;
  BannerAd banner;
  adtest::attach(banner);
  banner.onCreated();
  adtest::passWaits();
  run(3);
  EXPECT_TRUE(logged("Banner Error: No ad available for this unit"));
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 1);
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 0);
  adtest::destroy(banner);
}

TEST_F(ControllerTest, aBannerAnswerForAControllerGoneWithItsSceneReachesNobody) {
  startService();
  auto banner = std::make_unique<BannerAd>();
  adtest::attach(*banner);
  banner->onCreated();
  adtest::passWaits();
  adtest::destroy(*banner);
  banner.reset();  // freed: a call through a stale pointer would be caught here
  run(2);
  EXPECT_FALSE(logged("Loaded"));
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 0);
}

// ---- interstitial ----

enum class End { Completed, Skipped, ShowFails, ShownBeforeItCame, LoadFails };

struct ReloadCase {
  const char* name;
  End end;
  bool owed;          // "LoadScene" stored by a play-mode exit
  int interLoads;     // load requests at the end
  const char* line;   // logged
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class OwedReload : public ControllerTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(OwedReload, isPaidByEveryEndOfTheAdAndOnlyWhenOwed) {
  const ReloadCase& c = GetParam();
  if (c.owed) prefs().storeInt(keys::LoadScene.name, 0);
  startService();
  client.settings().loadsFill = c.end != End::LoadFails;
  client.settings().showOutcome = c.end == End::Skipped     ? Outcome::Skip
                                  : c.end == End::ShowFails ? Outcome::Fail
                                                            : Outcome::Complete;
  InterAd ad;
  ad.onBegin();
  EXPECT_EQ(adtest::platform().waitLengths, std::vector<double>{1.0});
  EXPECT_EQ(ad._adUnitId, "");
  adtest::passWaits();
  EXPECT_EQ(ad._adUnitId, "Interstitial_Android");
  EXPECT_TRUE(logged("Loading Ad: Interstitial_Android"));
  if (c.end == End::ShownBeforeItCame) ad.ShowAd();
  run(0.5);
  if (c.end != End::LoadFails && c.end != End::ShownBeforeItCame) ad.ShowAd();
  run(1.5);

  EXPECT_TRUE(logged(c.line)) << c.line;
  EXPECT_EQ(sceneLoads(), c.owed ? 1 : 0);
  EXPECT_FALSE(prefs().contains(keys::LoadScene.name));
  EXPECT_EQ(client.requests().loads(AdKind::Interstitial), c.interLoads);
  run(3);
  EXPECT_EQ(sceneLoads(), c.owed ? 1 : 0);  // paid once
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwedReload,
    ::testing::Values(
        ReloadCase{"completedPays", End::Completed, true, 2, "Interstitial ad completed"},
        ReloadCase{"completedOwingNothing", End::Completed, false, 2, "Interstitial ad completed"},
        ReloadCase{"skippedPays", End::Skipped, true, 1, "Showing Ad: Interstitial_Android"},
        ReloadCase{"skippedOwingNothing", End::Skipped, false, 1, "Showing Ad: Interstitial_Android"},
        ReloadCase{"failedShowPays", End::ShowFails, true, 1,
                   "Error showing Ad Unit Interstitial_Android: VIDEO_PLAYER_ERROR - The ad video could not be played"},
        ReloadCase{"failedShowOwingNothing", End::ShowFails, false, 1,
                   "Error showing Ad Unit Interstitial_Android: VIDEO_PLAYER_ERROR - The ad video could not be played"},
        ReloadCase{"shownBeforeItCamePays", End::ShownBeforeItCame, true, 1,
                   "Error showing Ad Unit Interstitial_Android: NOT_READY - The ad unit is not loaded"},
        ReloadCase{"failedLoadPays", End::LoadFails, true, 1,
                   "Error loading Ad Unit: Interstitial_Android - NO_FILL - No ad available for this unit"},
        ReloadCase{"failedLoadOwingNothing", End::LoadFails, false, 1,
                   "Error loading Ad Unit: Interstitial_Android - NO_FILL - No ad available for this unit"}),
    [](const auto& info) { return std::string(info.param.name); });

// Continue past the last level can ask twice in one press; the second request is refused
// while the first ad plays, and the owed reload waits for that ad to end, however it ends.
TEST_F(ControllerTest, aRequestRefusedWhileAnAdPlaysLeavesTheReloadToTheEndOfThatAd) {
  for (const Outcome outcome : {Outcome::Complete, Outcome::Skip}) {
    SCOPED_TRACE(outcome == Outcome::Complete ? "completed" : "skipped");
    adtest::resetPlatform();
    adtest::platform().ads = &client;
    client.reset();
    startService();
    client.settings().showOutcome = outcome;
    client.settings().playSeconds = 2;
    InterAd ad;
    ad.onBegin();
    adtest::passWaits();
    run(0.5);
    ASSERT_TRUE(client.isLoaded("Interstitial_Android"));
    prefs().storeInt(keys::LoadScene.name, 0);
    ad.ShowAd();
    ad.ShowAd();
    run(1);  // the second request has failed; the first ad is on screen
    EXPECT_TRUE(logged("Error showing Ad Unit Interstitial_Android: NOT_READY - The ad unit is not loaded"));
    EXPECT_TRUE(client.fullScreenAd().showing);
    EXPECT_EQ(sceneLoads(), 0);
    EXPECT_TRUE(prefs().contains(keys::LoadScene.name));
    run(2);
    EXPECT_FALSE(client.fullScreenAd().showing);
    EXPECT_EQ(sceneLoads(), 1);
    EXPECT_FALSE(prefs().contains(keys::LoadScene.name));
    client.forget(static_cast<kv::AdLoadListener*>(&ad));  // the reload took it away
  }
}

TEST_F(ControllerTest, anEndForAnotherUnitPaysNothing) {
  prefs().storeInt(keys::LoadScene.name, 0);
  InterAd ad;
  ad._adUnitId = "Interstitial_Android";
  ad.onAdShowComplete("Rewarded_Android", kv::AdShowState::Completed);
  ad.onAdShowComplete("Rewarded_Android", kv::AdShowState::Skipped);
  EXPECT_EQ(sceneLoads(), 0);
  EXPECT_TRUE(prefs().contains(keys::LoadScene.name));
  EXPECT_EQ(client.requests().loads(AdKind::Interstitial), 0);
}

TEST_F(ControllerTest, withAdsRemovedNothingLoadsAndAShowOnlyFailsInTheClient) {
  prefs().storeInt(keys::AdsRemoved.name, 1);
  InterAd ad;
  ad.onBegin();
  EXPECT_TRUE(adtest::platform().waitLengths.empty());
  ad.ShowAd();  // a menu caller does not test the key
  run(1);
  EXPECT_EQ(client.requests().loads(AdKind::Interstitial), 0);
  EXPECT_EQ(client.requests().shows(AdKind::Other), 1);  // no unit was ever set
  EXPECT_TRUE(logged("Error showing Ad Unit : NOT_INITIALIZED - The ad service is not initialized"));
  EXPECT_EQ(sceneLoads(), 0);
}

}  // namespace
