// The rewarded ad and the interstitial's reload in a real scene of the engine core, with
// stand-ins for the menu controller, the play-mode record and the HUD reached by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "ad_pump.h"
#include "ads/InterAd.h"
#include "ads/RewardedAd.h"
#include "ads/register.h"
#include "engine/ads/simulated_ad_client.h"
#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "engine/prefs/memory_prefs_store.h"
#include "flow/Keys.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {

// ---- the other subsystems, as far as the ad controllers see them ----

struct UIManager : kv::BehaviourOf<UIManager> {
  static constexpr std::string_view kClassName = "UIManager";
  std::int32_t coins = 0;
  kv::Object Conragts;
  kv::Particles vfx;
  kv::AudioPlayer sucessFX;
  static void describe(kv::ClassBuilder<UIManager>& c) {
    c.field("coins", &UIManager::coins)
        .field("Conragts", &UIManager::Conragts)
        .field("vfx", &UIManager::vfx)
        .field("sucessFX", &UIManager::sucessFX);
  }
};

struct GameManager : kv::BehaviourOf<GameManager> {
  static constexpr std::string_view kClassName = "GameManager";
  static inline kv::Ref<GameManager> instance;
  std::int32_t Coins = 0;
  kv::Object GameOver;
  kv::Object Victory;
  // Runs for the record built by each scene load, so record() follows the newest one instead of
  // holding on to the first.
  void onCreated() override { instance = this; }
  static void describe(kv::ClassBuilder<GameManager>& c) {
    c.field("Coins", &GameManager::Coins).field("GameOver", &GameManager::GameOver).field("Victory", &GameManager::Victory);
    c.instanceRef("instance", &instance);
  }
};

struct GUIevents : kv::BehaviourOf<GUIevents> {
  static constexpr std::string_view kClassName = "GUIevents";
  int revives = 0;
  void Revive() { ++revives; }
  static void describe(kv::ClassBuilder<GUIevents>& c) { c.op("Revive", &GUIevents::Revive); }
};

using adtest::AdWorld;

enum class Mode { Menu, Play };
enum class Panel { None, GameOver, Victory };

constexpr std::uint64_t kStart = 639158040000000000ULL;  // a fixed moment
// A tick is a tenth of a microsecond: the 5 seconds added in the play cases come to 50,000,000
// ticks.
constexpr std::uint64_t kTicksPerSecond = 10000000ULL;
constexpr float kDt = 1.0f / 60;

// Scene 0 cut down to what the ad controllers touch.
class AdScene : public ::testing::Test, protected AdWorld {
 protected:
  // The builder is handed over here but reads mode and panel when it runs, so launch can still
  // choose them afterwards.
  AdScene() {
    registerAdsClasses();
    kv::registerClass<UIManager>();
    kv::registerClass<GameManager>();
    kv::registerClass<GUIevents>();
    app.clock = kStart;
    engine.setSceneBuilder([this] { build(); });
  }

  // Runs at launch and again on a scene load, and reassigns the fixture's handles each time, so
  // the tests look at the objects of the current scene and not at those of the one before.
  void build() {
    menu = kv::createObject("Menu");
    UIManager& ui = menu.addBehaviour<UIManager>();
    // The starting balance behind the menu checks: 100 stays 100 when nothing is paid and becomes
    // 110 after the ten-coin reward.
    ui.coins = 100;
    ui.Conragts = kv::createObject("Conragts", menu);
    kv::createObject("txt", ui.Conragts).add<kv::Text>();
    ui.Conragts.setActive(false);
    ui.vfx = kv::createObject("vfx", menu).add<kv::Particles>();
    ui.sucessFX = kv::createObject("sfx", menu).add<kv::AudioPlayer>();
    ui.sucessFX.setClip(kv::AudioClip::define("success", 1.0f));
    rewardButton = kv::createObject("RewardButton", menu).add<kv::Button>();
    // Has to stay the button's first child, since expectMenuRewardPaid reaches it as child(0) to
    // see it switched off.
    kv::createObject("glow", rewardButton.object());
    notice = kv::createObject("NoConnection", menu);
    notice.setActive(false);

    hud = kv::createObject("HUD");
    hud.addBehaviour<GUIevents>();
    const kv::Object gameOver = kv::createObject("GameOver", hud);
    const kv::Object victory = kv::createObject("Victory", hud);
    gameOver.setActive(panel == Panel::GameOver);
    victory.setActive(panel == Panel::Victory);
    bonusButton = kv::createObject("Bonus", victory).add<kv::Button>();
    const kv::Object manager = kv::createObject("Manager");
    GameManager& record = manager.addBehaviour<GameManager>();
    // Starts at 40, so a record that reads 50 has had the victory bonus and one that still reads
    // 40 has not.
    record.Coins = 40;
    record.GameOver = gameOver;
    record.Victory = victory;

    const kv::Object ads = kv::createObject("Ads");
    RewardedAd& r = ads.addBehaviour<RewardedAd>();
    r.MainMenu = menu;
    r.gameplayUI = hud;
    r.ClickButton = bonusButton;
    r.rewardButton = rewardButton;
    // 60,000 ms is 60 seconds; the reload test probes both sides of it, at 59 and at 61 seconds.
    r.msToWait = 60000;
    r.internetConnection = notice;
    r.image = kv::createObject("RewardPicture", menu).add<kv::Image>();
    r.sprite = "noAds";
    ads.addBehaviour<InterAd>();

    // Menu and HUD are never active together, which is how a test picks the reward path. The Ads
    // object stays outside both, so its controllers are there in either mode.
    menu.setActive(mode == Mode::Menu);
    hud.setActive(mode == Mode::Play);
    manager.setActive(mode == Mode::Play);
  }

  // Sets mode and panel before the engine starts because build reads them while the scene is made;
  // a later reload builds the same mode and panel again.
  void launch(Mode m, Panel p = Panel::None) {
    mode = m;
    panel = p;
    client.initialize("1234567", true, nullptr);
    engine.launch();
    run(2);  // the service is up and both ads are loaded
  }
  // Rounds to whole frames. kDt as a float is slightly more than 1/60, so 1.1 seconds gives about
  // 65.999997 frames; rounding makes that 66, where cutting off the fraction would lose a frame.
  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds / kDt); i < n; ++i) engine.frame(kDt);
  }
  // Looked up on each call and not kept, because a scene load replaces the object and its
  // controller.
  RewardedAd& rewarded() { return *kv::findRoot("Ads").behaviour<RewardedAd>(); }
  UIManager& menuController() { return *menu.behaviour<UIManager>(); }
  GameManager& record() { return *GameManager::instance.get(); }
  int revives() { return hud.behaviour<GUIevents>()->revives; }

  Mode mode = Mode::Menu;
  Panel panel = Panel::None;
  kv::Object menu, hud, notice;
  kv::Button rewardButton, bonusButton;
};

// The full set of effects of a menu reward, shared by the paths with and without an ad so both are
// held to the same result. The 110 is the 100 coins from build plus 10.
void expectMenuRewardPaid(kv::Object menu, kv::Button rewardButton, const UIManager& ui) {
  EXPECT_EQ(ui.coins, 110);
  EXPECT_FALSE(rewardButton.interactable());
  EXPECT_FALSE(rewardButton.object().child(0).activeSelf());
  EXPECT_TRUE(ui.Conragts.activeSelf());
  EXPECT_EQ(ui.Conragts.find<kv::Text>().text(), "10 LC\n Wait 12 hours to Claim your next reward");
  EXPECT_EQ(ui.vfx.timesPlayed(), 1);
  EXPECT_TRUE(ui.sucessFX.isPlaying());
  EXPECT_TRUE(menu.activeSelf());
}

TEST_F(AdScene, aCompletedAdInTheMenuPaysTenCoinsAndLoadsTheNextOne) {
  launch(Mode::Menu);
  ASSERT_TRUE(client.isLoaded("Rewarded_Android"));
  rewarded().ShowAd();
  run(1.1);
  EXPECT_TRUE(log.contains("Rewarded ad completed"));
  expectMenuRewardPaid(menu, rewardButton, menuController());
  EXPECT_EQ(prefs.loadInt(keys::Coin.name), 110);
  // One load at start-up and a second after the finished showing, so the next reward has an ad
  // ready.
  EXPECT_EQ(client.requests().loads(engine::AdKind::Rewarded), 2);
}

TEST_F(AdScene, withAdsRemovedTheMenuRewardIsPaidAtOnceWithoutAnAd) {
  // Stored before launch, so the controller already finds the flag when the scene starts: the
  // picture is swapped and no ad is requested.
  prefs.storeInt(keys::AdsRemoved.name, 1);
  launch(Mode::Menu);
  EXPECT_EQ(rewarded().image.picture(), "noAds");
  rewarded().ShowAd();
  // No frame runs between ShowAd and this check, so the reward has to be paid inside the call
  // itself.
  expectMenuRewardPaid(menu, rewardButton, menuController());
  EXPECT_EQ(prefs.loadInt(keys::Coin.name), 110);
  EXPECT_EQ(client.requests().loads(engine::AdKind::Rewarded), 0);
  EXPECT_EQ(client.requests().shows(engine::AdKind::Rewarded), 0);
}

TEST_F(AdScene, aFailedShowingInTheMenuBringsUpTheNoConnectionNotice) {
  launch(Mode::Menu);
  // Changed after launch, so the ad has loaded normally and what fails is the showing.
  client.settings().showOutcome = engine::SimulatedAdSettings::ShowOutcome::Fail;
  rewarded().ShowAd();
  run(1);
  EXPECT_TRUE(log.contains("Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - The ad video could not be played"));
  EXPECT_TRUE(notice.activeSelf());
  EXPECT_EQ(menuController().coins, 100);
}

TEST_F(AdScene, aSkippedAdPaysNothingAndLoadsNothingMore) {
  launch(Mode::Menu);
  client.settings().showOutcome = engine::SimulatedAdSettings::ShowOutcome::Skip;
  rewarded().ShowAd();
  run(2);
  EXPECT_EQ(menuController().coins, 100);
  EXPECT_FALSE(menuController().Conragts.activeSelf());
  // Still the single load from start-up: unlike a completed ad, a skipped one doesn't ask for the
  // next.
  EXPECT_EQ(client.requests().loads(engine::AdKind::Rewarded), 1);
}

// One row of the play-mode table: what is on screen, whether ads are removed, and the revives and
// record coins expected afterwards. Coins of 40 mean that no bonus was paid.
struct PlayCase {
  const char* name;
  Panel panel;
  bool adsRemoved;
  int revives;
  std::int32_t coins;
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayReward : public AdScene, public ::testing::WithParamInterface<PlayCase> {};

// Runs ShowAd with the HUD active and checks that the open panel decides the reward: a revive for
// GameOver, ten coins for Victory, and nothing when neither is open.
TEST_P(PlayReward, followsThePanelOnScreen) {
  const PlayCase& c = GetParam();
  if (c.adsRemoved) prefs.storeInt(keys::AdsRemoved.name, 1);
  launch(Mode::Play, c.panel);
  // Moves the clock off its starting value, so a stored moment equal to paidAt must have been
  // taken at the payment and not at launch.
  app.clock += 5 * kTicksPerSecond;
  const std::uint64_t paidAt = app.clock;
  rewarded().ShowAd();
  // With ads removed the reward is immediate, so the checks below run without a single frame
  // having passed.
  if (!c.adsRemoved) run(1.1);
  EXPECT_EQ(revives(), c.revives);
  EXPECT_EQ(record().Coins, c.coins);
  // Derived from the table: a record that ends at 50 instead of 40 is a bonus case, and just those
  // cases may write the collected coins and the claim time.
  const bool bonus = c.coins != 40;
  EXPECT_EQ(prefs.contains(keys::CollectedCoins.name), bonus);
  if (bonus) {
    EXPECT_EQ(prefs.loadInt(keys::CollectedCoins.name), 50);
    EXPECT_EQ(prefs.loadText(keys::LastTimeMoreClicked.name), std::to_string(paidAt));
    EXPECT_EQ(rewarded().lastTimeClicked, paidAt);
    EXPECT_FALSE(bonusButton.interactable());
  }
  EXPECT_EQ(menuController().coins, 100);  // the menu is not on screen
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayReward,
                         ::testing::Values(PlayCase{"gameOverRevives", Panel::GameOver, false, 1, 40},
                                           PlayCase{"victoryPaysTheBonus", Panel::Victory, false, 0, 50},
                                           PlayCase{"victoryWithAdsRemoved", Panel::Victory, true, 0, 50},
                                           PlayCase{"gameOverWithAdsRemoved", Panel::GameOver, true, 1, 40},
                                           PlayCase{"neitherPanelPaysNothing", Panel::None, false, 0, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// Claims the bonus, reloads the scene and moves the clock to 59 and then 61 seconds after the
// claim. With a wait of 60 seconds the button must stay locked at the first and open at the
// second.
TEST_F(AdScene, theBonusButtonWaitsOutItsTimeAcrossAReload) {
  launch(Mode::Play, Panel::Victory);
  rewarded().RewardClick();
  EXPECT_FALSE(bonusButton.interactable());
  run(0.1);
  EXPECT_FALSE(bonusButton.interactable());

  engine.requestLoad(0);  // the moment is read back from the store by the new scene
  run(0.1);
  EXPECT_EQ(rewarded().lastTimeClicked, std::stoull(prefs.loadText(keys::LastTimeMoreClicked.name)));
  EXPECT_FALSE(bonusButton.interactable());
  app.clock += 59 * kTicksPerSecond;
  run(0.1);
  EXPECT_FALSE(bonusButton.interactable());
  app.clock += 2 * kTicksPerSecond;
  run(0.1);
  EXPECT_TRUE(bonusButton.interactable());
}

// Feeds in texts that can't be a tick count, such as a word, a negative number, and
// 18446744073709551616, which is 2^64 and so one more than an unsigned 64-bit value can hold. Each
// must read as 0, leaving the button usable.
TEST_F(AdScene, anUnreadableBonusMomentReadsAsAbsent) {
  for (const char* stored : {"yesterday", "18446744073709551616", "-5", ""}) {
    SCOPED_TRACE(stored);
    prefs.storeText(keys::LastTimeMoreClicked.name, stored);
    // Emptied on each pass, so the message found below belongs to this text and not to the one
    // before.
    log.clear();
    launch(Mode::Play, Panel::Victory);
    EXPECT_EQ(rewarded().lastTimeClicked, 0u);
    EXPECT_TRUE(bonusButton.interactable());
    EXPECT_TRUE(log.contains("RewardedAd: \"LastTimeMoreClicked\" holds"));
  }
}

TEST_F(AdScene, aMissingHudControllerIsLoggedAndSkipped) {
  launch(Mode::Play, Panel::GameOver);
  kv::Object bare = kv::createObject("BareHud");
  rewarded().gameplayUI = bare;
  // Makes ShowAd pay at once, so the missing controller is met inside the call and no frames are
  // needed.
  prefs.storeInt(keys::AdsRemoved.name, 1);
  rewarded().ShowAd();
  EXPECT_TRUE(log.contains("RewardedAd: no GUIevents on object BareHud"));
  // Counted on the scene's own HUD, which shows that the revive didn't fall back to it.
  EXPECT_EQ(revives(), 0);
}

TEST_F(AdScene, aSkippedInterstitialPaysTheOwedReload) {
  launch(Mode::Play, Panel::GameOver);
  ASSERT_TRUE(client.isLoaded("Interstitial_Android"));
  client.settings().showOutcome = engine::SimulatedAdSettings::ShowOutcome::Skip;
  prefs.storeInt(keys::LoadScene.name, 0);  // as restart stores it
  kv::findRoot("Ads").behaviour<InterAd>()->ShowAd();
  run(1.1);
  // The load at launch is the first and the owed reload the second; the key is removed afterwards,
  // so the same reload isn't paid twice.
  EXPECT_EQ(engine.sceneLoads(), 2);
  EXPECT_FALSE(prefs.contains(keys::LoadScene.name));
}

}  // namespace
