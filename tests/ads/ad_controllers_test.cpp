// The ad-service start-up, the banner and the interstitial over the simulated network, in a
// scene of the real engine core: what they ask of it, what they log, and the reload an
// interstitial owes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ad_pump.h"
#include "ads/AdsInitializer.h"
#include "ads/BannerAd.h"
#include "ads/InterAd.h"
#include "ads/register.h"
#include "engine/ads/simulated_ad_client.h"
#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "engine/prefs/memory_prefs_store.h"
#include "flow/Keys.h"

namespace {

using engine::AdKind;
using Outcome = engine::SimulatedAdSettings::ShowOutcome;
constexpr float kDt = 1.0f / 60;

using adtest::AdWorld;

class ControllerTest : public ::testing::Test, protected AdWorld {
 protected:
  ControllerTest() {
    registerAdsClasses();
    engine.setSceneBuilder([this] {
      if (build) build();
    });
  }

  // Scene 0 holds one object, "Ads", with the controller under test, set up by `setUp`; the
  // scene built again after a reload holds nothing, so what the first one did stands alone.
  template <class T>
  void launch(std::function<void(T&)> setUp = {}) {
    build = [this, setUp] {
      if (engine.sceneLoads() > 1) return;
      T& c = kv::createObject("Ads").addBehaviour<T>();
      if (setUp) setUp(c);
    };
    engine.launch();
  }
  template <class T>
  T* live() {
    const kv::Object o = kv::findRoot("Ads");
    return o ? o.behaviour<T>() : nullptr;
  }
  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds / kDt); i < n; ++i) engine.frame(kDt);
  }
  // the service up before the scene starts, its answer delivered
  void startService() {
    client.initialize("1234567", true, nullptr);
    for (int i = 0; i < 30; ++i) client.update(kDt);
  }
  int sceneLoads() const { return engine.sceneLoads() - 1; }  // the first load is the start
  std::size_t sequences() const { return const_cast<engine::Engine&>(engine).sequences().runningCount(); }
  bool logged(std::string_view line) const {
    for (const auto& l : log.lines())
      if (l == line) return true;
    return false;
  }
  int countLogged(std::string_view line) const {
    int n = 0;
    for (const auto& l : log.lines()) n += l == line;
    return n;
  }

  std::function<void()> build;
};

// ---- ad-service start-up ----

struct StartCase {
  const char* name;
  int adsRemoved;  // -1: key absent
  kv::OsKind os;
  bool testMode;
  int requests;  // after creation and three frames
  const char* gameId;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUp : public ControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, asksWithTheSystemsGameIdUnlessAdsAreRemoved) {
  const StartCase& c = GetParam();
  if (c.adsRemoved >= 0) prefs.storeInt(keys::AdsRemoved.name, c.adsRemoved);
  app.osKind = c.os;
  launch<AdsInitializer>([&](AdsInitializer& init) {
    init._androidGameId = "and-id";
    init._iOSGameId = "ios-id";
    init._testMode = c.testMode;
  });
  run(3 * kDt);  // answers take longer than three frames
  const AdsInitializer& init = *live<AdsInitializer>();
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
  app.online = false;
  launch<AdsInitializer>([](AdsInitializer& init) { init._androidGameId = "and-id"; });
  run(1);
  EXPECT_EQ(client.requests().initRequests, 61);
  // the log folds a line said again: one kept, the rest counted as repeats (nothing else repeats here)
  EXPECT_EQ(countLogged("Ads initialization failed: NO_CONNECTION - No internet connection"), 1);
  EXPECT_GE(log.repeats(), 29u);
  app.online = true;
  run(1);
  ASSERT_TRUE(client.isInitialized());
  EXPECT_TRUE(logged("Ads initialization complete."));
  const int asked = client.requests().initRequests;
  run(1);
  EXPECT_EQ(client.requests().initRequests, asked);
}

// ---- banner ----

TEST_F(ControllerTest, bannerLoadsHalfASecondInAndShowsAtTheTopCentre) {
  startService();
  launch<BannerAd>();
  EXPECT_EQ(live<BannerAd>()->_adUnitId, "Banner");
  run(0.5 - kDt);
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 0);
  run(kDt);
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 1);
  run(0.5);
  EXPECT_TRUE(logged("Loaded"));
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 1);
  run(0.5);
  EXPECT_TRUE(client.banner().visible);
  EXPECT_EQ(client.banner().position, kv::BannerPosition::TopCenter);
  EXPECT_EQ(client.banner().unit, "Banner");
  live<BannerAd>()->HideBannerAd();
  EXPECT_FALSE(client.banner().visible);
  run(1);  // the hidden callback finds its controller and does nothing
  EXPECT_FALSE(client.banner().visible);
}

// A level chosen after the banner has loaded but before it is on screen: the hide that comes
// with play mode wins, and the level is not covered.
TEST_F(ControllerTest, bannerHiddenWhileItsShowIsOnTheWayStaysHidden) {
  startService();
  launch<BannerAd>();
  run(0.5);
  run(0.5);
  ASSERT_TRUE(logged("Loaded"));
  ASSERT_EQ(client.requests().shows(AdKind::Banner), 1);
  live<BannerAd>()->HideBannerAd();
  run(1);
  EXPECT_FALSE(client.banner().visible);
}

TEST_F(ControllerTest, bannerStaysOffWhenAdsAreRemovedWhateverTheValue) {
  startService();
  prefs.storeInt(keys::AdsRemoved.name, 0);
  launch<BannerAd>();
  EXPECT_EQ(sequences(), 0u) << "no wait begun";
  run(2);
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 0);
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 0);
  EXPECT_EQ(live<BannerAd>()->_adUnitId, "");
}

TEST_F(ControllerTest, bannerLoadErrorIsLoggedAndNotRetried) {
  startService();
  client.settings().loadsFill = false;
  launch<BannerAd>();
  run(3.5);
  EXPECT_TRUE(logged("Banner Error: No ad available for this unit"));
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 1);
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 0);
}

TEST_F(ControllerTest, aBannerAnswerForAControllerGoneWithItsSceneReachesNobody) {
  startService();
  launch<BannerAd>();
  run(0.5);
  ASSERT_EQ(client.requests().loads(AdKind::Banner), 1);
  kv::destroy(kv::findRoot("Ads"));
  run(2);  // its object and the controller are freed at the end of the first of these frames
  EXPECT_FALSE(logged("Loaded"));
  EXPECT_EQ(client.requests().shows(AdKind::Banner), 0);
}

// Its half-second wait is the controller's own: gone with its object, it asks for nothing.
TEST_F(ControllerTest, aBannerWhoseObjectGoesBeforeItsWaitEndsAsksForNothing) {
  startService();
  launch<BannerAd>();
  run(0.25);
  kv::findRoot("Ads").setActive(false);
  run(1);
  EXPECT_EQ(client.requests().loads(AdKind::Banner), 0);
  EXPECT_EQ(sequences(), 0u);
}

// ---- interstitial ----

enum class End { Completed, Skipped, ShowFails, ShownBeforeItCame, LoadFails };

struct ReloadCase {
  const char* name;
  End end;
  bool owed;         // "LoadScene" stored by a play-mode exit
  int interLoads;    // load requests at the end
  const char* line;  // logged
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class OwedReload : public ControllerTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(OwedReload, isPaidByEveryEndOfTheAdAndOnlyWhenOwed) {
  const ReloadCase& c = GetParam();
  if (c.owed) prefs.storeInt(keys::LoadScene.name, 0);
  startService();
  client.settings().loadsFill = c.end != End::LoadFails;
  client.settings().showOutcome = c.end == End::Skipped     ? Outcome::Skip
                                  : c.end == End::ShowFails ? Outcome::Fail
                                                            : Outcome::Complete;
  launch<InterAd>();
  run(kDt);  // its onBegin: a second's wait, counted from the next frame
  EXPECT_EQ(live<InterAd>()->_adUnitId, "");
  run(1 - kDt);
  EXPECT_EQ(live<InterAd>()->_adUnitId, "") << "not before the second is up";
  run(kDt);
  EXPECT_EQ(live<InterAd>()->_adUnitId, "Interstitial_Android");
  EXPECT_TRUE(logged("Loading Ad: Interstitial_Android"));
  if (c.end == End::ShownBeforeItCame) live<InterAd>()->ShowAd();
  run(0.5);
  if (c.end != End::LoadFails && c.end != End::ShownBeforeItCame) live<InterAd>()->ShowAd();
  run(1.5);

  EXPECT_TRUE(logged(c.line)) << c.line;
  EXPECT_EQ(sceneLoads(), c.owed ? 1 : 0);
  EXPECT_FALSE(prefs.contains(keys::LoadScene.name));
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
class RefusedWhilePlaying : public ControllerTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(RefusedWhilePlaying, aRequestRefusedWhileAnAdPlaysLeavesTheReloadToTheEndOfThatAd) {
  startService();
  client.settings().showOutcome = GetParam();
  client.settings().playSeconds = 2;
  launch<InterAd>();
  run(1 + kDt);
  run(0.5);
  ASSERT_TRUE(client.isLoaded("Interstitial_Android"));
  prefs.storeInt(keys::LoadScene.name, 0);
  live<InterAd>()->ShowAd();
  live<InterAd>()->ShowAd();
  run(1);  // the second request has failed; the first ad is on screen
  EXPECT_TRUE(logged("Error showing Ad Unit Interstitial_Android: NOT_READY - The ad unit is not loaded"));
  EXPECT_TRUE(client.fullScreenAd().showing);
  EXPECT_EQ(sceneLoads(), 0);
  EXPECT_TRUE(prefs.contains(keys::LoadScene.name));
  run(2);
  EXPECT_FALSE(client.fullScreenAd().showing);
  EXPECT_EQ(sceneLoads(), 1);
  EXPECT_FALSE(prefs.contains(keys::LoadScene.name));
}

INSTANTIATE_TEST_SUITE_P(Ends, RefusedWhilePlaying, ::testing::Values(Outcome::Complete, Outcome::Skip),
                         [](const auto& info) { return std::string(info.param == Outcome::Complete ? "completed" : "skipped"); });

TEST_F(ControllerTest, anEndForAnotherUnitPaysNothing) {
  prefs.storeInt(keys::LoadScene.name, 0);
  launch<InterAd>();
  InterAd& ad = *live<InterAd>();
  ad._adUnitId = "Interstitial_Android";
  ad.onAdShowComplete("Rewarded_Android", kv::AdShowState::Completed);
  ad.onAdShowComplete("Rewarded_Android", kv::AdShowState::Skipped);
  run(kDt);  // a reload asked for would take place at the end of this frame
  EXPECT_EQ(sceneLoads(), 0);
  EXPECT_TRUE(prefs.contains(keys::LoadScene.name));
  EXPECT_EQ(client.requests().loads(AdKind::Interstitial), 0);
}

TEST_F(ControllerTest, withAdsRemovedNothingLoadsAndAShowOnlyFailsInTheClient) {
  prefs.storeInt(keys::AdsRemoved.name, 1);
  launch<InterAd>();
  run(kDt);
  EXPECT_EQ(sequences(), 0u) << "no wait begun";
  live<InterAd>()->ShowAd();  // a menu caller does not test the key
  run(1);
  EXPECT_EQ(client.requests().loads(AdKind::Interstitial), 0);
  EXPECT_EQ(client.requests().shows(AdKind::Other), 1);  // no unit was ever set
  EXPECT_TRUE(logged("Error showing Ad Unit : NOT_INITIALIZED - The ad service is not initialized"));
  EXPECT_EQ(sceneLoads(), 0);
}

}  // namespace
