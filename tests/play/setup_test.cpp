// Level set-up on the real scene: music bands and late power-ups, the counters, the removal
// of collectibles taken before, the coin count a second later, tutorial or plain level, and
// the carried flags of the play-mode record.
#include <algorithm>
#include <memory>
#include <ostream>

#include "hud/GUIevents.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "play_session.h"

namespace playtest {
namespace {

// ---- a level set long enough to reach every music band ----

class ManyLevels : public PlaySession {
 protected:
  // Writes levels 0 to 31 once per suite. The suites derived from this class share the static
  // folder_, which works because each one fills it before its tests and TearDownTestSuite empties
  // it after them. Level 31 lies one past the last bound, so the top band is tried beyond its
  // first level.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<LevelFolder>("bands");
    folder_->write(0, {"#######", "#St.cG#", "#######"});
    for (int n = 1; n <= 31; ++n) folder_->write(n, {"#######", "#S.c.G#", "#######"});
  }
  static void TearDownTestSuite() { folder_.reset(); }
  // Only chooses the folder and leaves the launch to the test, so that a test can store values
  // between launch() and enterPlay(). The base class puts the shipped folder back when the test is
  // destroyed.
  void SetUp() override { useLevels(folder_->path()); }
  static inline std::unique_ptr<LevelFolder> folder_;
};

// One level and what set-up must make of it: music is an index into the record's musicLevels, the
// two flags tell which late power-ups show.
struct Band {
  int level;
  std::size_t music;
  bool slowDownShown;
  bool eagleVisionShown;
  friend void PrintTo(const Band& b, std::ostream* os) { *os << "level " << b.level; }
};

class MusicBands : public ManyLevels, public ::testing::WithParamInterface<Band> {};

TEST_P(MusicBands, LevelPicksMusicAndLatePowerUps) {
  const Band b = GetParam();
  play(b.level);
  GameManager& gm = record();
  const kv::AudioPlayer music = kv::findRoot("Manager").get<kv::AudioPlayer>();
  EXPECT_EQ(music.clip(), gm.musicLevels.at(b.music));
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(powerUp(0).activeSelf(), b.slowDownShown);
  EXPECT_EQ(hudChild(0).activeSelf(), b.eagleVisionShown);
  // Exactly the played level may be on, so this walks through every container and not just the
  // chosen one.
  for (int n = 0; n < gm.levels.childCount(); ++n) EXPECT_EQ(gm.levels.child(n).activeSelf(), n == b.level) << "level " << n;
}

// The bands change at 10, 20 and 30, and each bound is tried from both sides: level 9 still has
// clip 0, level 10 has clip 1. Slow-down appears with the third band, eagle vision with the
// fourth.
INSTANTIATE_TEST_SUITE_P(Bounds, MusicBands,
                         ::testing::Values(Band{0, 0, false, false}, Band{9, 0, false, false}, Band{10, 1, false, false},
                                           Band{19, 1, false, false}, Band{20, 2, true, false}, Band{29, 2, true, false},
                                           Band{30, 3, true, true}, Band{31, 3, true, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---- counters ----

struct Stock {
  // Counts as stored before play. The light has its own expected label and button state because
  // set-up adds two uses to it, while the other counts reach their labels unchanged.
  int eagle, light, slow, antiWall, antiObstacle;
  const char* eagleLabel;
  const char* lightLabel;
  bool lightPressable;
  friend void PrintTo(const Stock& s, std::ostream* os) { *os << "light " << s.light << ", eagle " << s.eagle; }
};

class Counters : public ManyLevels, public ::testing::WithParamInterface<Stock> {};

TEST_P(Counters, LabelsAndButtonsFollowTheStock) {
  const Stock s = GetParam();
  // The order matters: launch() brings up the scene, the counts are stored next, and enterPlay()
  // switches the play objects on last, so set-up finds the counts already in place.
  launch();
  prefs().storeInt(keys::EagleVisionTimes.name, s.eagle);
  prefs().storeInt(keys::visibilityTimes.name, s.light);
  prefs().storeInt(keys::SlowDownTimes.name, s.slow);
  prefs().storeInt(keys::AntiWallTimes.name, s.antiWall);
  prefs().storeInt(keys::AntiObstaclesTimes.name, s.antiObstacle);
  // Level 30 is the first one that shows both late power-ups, slow-down and eagle vision.
  enterPlay(30);
  // created, not yet begun: the fresh record's counts are all 0
  for (kv::Object o : {hudChild(0), hudChild(4), powerUp(0), powerUp(1), powerUp(2)}) EXPECT_EQ(label(o), "0X");
  // The first frame completes set-up; only now do the labels leave "0X".
  frames(1);
  EXPECT_EQ(label(hudChild(0)), s.eagleLabel);
  EXPECT_EQ(label(hudChild(4)), s.lightLabel);
  EXPECT_EQ(label(powerUp(0)), std::to_string(s.slow) + "X");
  EXPECT_EQ(label(powerUp(1)), std::to_string(s.antiWall) + "X");
  EXPECT_EQ(label(powerUp(2)), std::to_string(s.antiObstacle) + "X");
  // A button needs a count above zero. A stored -1 therefore gives the label "-1X" and a button
  // that can't be pressed.
  EXPECT_EQ(pressable(hudChild(0)), s.eagle > 0);
  EXPECT_EQ(pressable(hudChild(4)), s.lightPressable);
  EXPECT_EQ(pressable(powerUp(0)), s.slow > 0);
  EXPECT_EQ(pressable(powerUp(1)), s.antiWall > 0);
  EXPECT_EQ(pressable(powerUp(2)), s.antiObstacle > 0);
  // The record holds the raised count, not the stored one: 12 becomes 14, and -2 becomes 0, which
  // also switches the button off.
  EXPECT_EQ(record().visibilityTimes, s.light + 2);
}

// The light always gets two more uses than are stored; the set-up writes counts unclamped.
INSTANTIATE_TEST_SUITE_P(Stock, Counters,
                         ::testing::Values(Stock{0, 0, 0, 0, 0, "0X", "2X", true}, Stock{2, 3, 1, 0, 7, "2X", "5X", true},
                                           Stock{0, -2, 4, 9, 0, "0X", "0X", false}, Stock{-1, 12, 0, 1, 1, "-1X", "14X", true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The character must start on the level's start point, not where the skin template stands,
// and stay there when it starts walking in that same frame.
TEST_F(ManyLevels, CharacterStartsOnTheStartPointOfTheLevel) {
  // Each pass launches the game again within the same test. Only x and z are compared; the height
  // is left open.
  for (int level : {1, 20}) {
    SCOPED_TRACE(level);
    play(level);
    const kv::Vec3 at = record().player.position();
    const kv::Vec3 start = record().levelCheckPoints.at(static_cast<std::size_t>(level)).position();
    EXPECT_NEAR(at.x, start.x, 1e-3f);
    EXPECT_NEAR(at.z, start.z, 1e-3f);
  }
}

TEST_F(ManyLevels, TutorialLevelGetsItsLightUsesToo) {
  launch();
  // Stored as zero, so the expected 2 can only be the two extra uses, given on the tutorial's path
  // as well.
  prefs().storeInt(keys::visibilityTimes.name, 0);
  enterPlay(0);
  frames(1);
  EXPECT_EQ(record().visibilityTimes, 2);
  EXPECT_EQ(label(hudChild(4)), "2X");
}

TEST_F(ManyLevels, LevelBeyondTheLastLeavesEveryLevelOff) {
  // The set ends at level 31, so 40 has neither a container nor a start point. Set-up must still
  // finish: the music stays in the top band and the character keeps the x and z of skin template
  // 0.
  play(40);
  GameManager& gm = record();
  for (int n = 0; n < gm.levels.childCount(); ++n) EXPECT_FALSE(gm.levels.child(n).activeSelf());
  EXPECT_EQ(kv::findRoot("Manager").get<kv::AudioPlayer>().clip(), gm.musicLevels.at(3));
  const kv::Vec3 at = gm.player.position(), skin = gm.Skins.at(0).position();
  EXPECT_FLOAT_EQ(at.x, skin.x);
  EXPECT_FLOAT_EQ(at.z, skin.z);
}

// ---- level files the parser refuses ----

class BrokenLevels : public PlaySession {
 protected:
  // Files 0, 1, 2 and 4 exist. The highest number decides how many containers there are, so the
  // gap at 3 still gets one.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<LevelFolder>("broken");
    folder_->write(0, {"#######", "#St..G#", "#######"});
    folder_->write(1, {"#######", "#S.Q.G#", "#######"});  // no such symbol
    folder_->write(2, {"#######", "#S.c.G#", "#######"});
    folder_->write(4, {"#######", "#S.c.G#", "#######"});  // 3 is missing
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override { useLevels(folder_->path()); }
  static inline std::unique_ptr<LevelFolder> folder_;
};

TEST_F(BrokenLevels, RefusedLevelIsLoggedAndLeftEmptyInItsPlace) {
  play(2);
  GameManager& gm = record();
  // Five containers for levels 0 to 4. The check points and cameras must have the same length,
  // because they are indexed by level number: dropping a bad level would shift all those after it.
  ASSERT_EQ(gm.levels.childCount(), 5);
  EXPECT_EQ(gm.levelCheckPoints.size(), 5u);
  EXPECT_EQ(gm.cameras.size(), 5u);
  EXPECT_EQ(gm.levels.child(1).childCount(), 0);
  EXPECT_EQ(gm.levels.child(3).childCount(), 0);
  EXPECT_GT(gm.levels.child(2).childCount(), 0);
  EXPECT_GT(gm.levels.child(4).childCount(), 0);
  EXPECT_TRUE(gm.levels.child(2).activeSelf());
  const auto& lines = game().log().lines();
  // Looks for the text anywhere in a log line, so a line may carry more around the message.
  auto logged = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(logged("level_01.txt:6:4: unknown symbol 'Q'"));
  EXPECT_TRUE(logged("level_03.txt: missing level file"));
}

TEST_F(BrokenLevels, PlayingARefusedLevelLeavesItEmpty) {
  play(1);
  EXPECT_TRUE(record().levels.child(1).activeSelf());
  EXPECT_EQ(record().levels.child(1).childCount(), 0);
  // 90 frames are 1.5 s, past the coin count that comes one second after set-up, so the zero below
  // is a finished count and not one still to come.
  frames(90);
  EXPECT_EQ(record().starscoinss, 0);
}

// ---- the shipped levels ----

class ShippedLevels : public PlaySession {
 protected:
  // Before play starts the record does not exist yet: the scene's own containers.
  static kv::Object level(int n) { return kv::findRoot("levelss").childNamed("levels").child(n); }
};

TEST_F(ShippedLevels, TakenCollectiblesAreGoneButNotDeeperOnes) {
  launch();
  // The handles are taken before play because a removed object can no longer be found by name;
  // alive() then tells what became of it.
  const kv::Object coin = level(2).childNamed("L02-coin-1");
  const kv::Object oneTime = level(2).childNamed("L02-CoinFirsts-1");
  const kv::Object otherLevels = level(3).childNamed("L03-CoinFirsts-1");
  const kv::Object kept = level(2).childNamed("L02-coin-2");
  ASSERT_TRUE(coin && oneTime && otherLevels && kept);
  // Its key is stored like the others, so depth alone is what spares it. L02-coin-2 is spared for
  // the other reason: it has no key.
  const kv::Object nested = kv::createObject("L02-nested-1", level(2).child(0));
  // The stored value is 0: a collectible counts as taken when its key exists, whatever the number.
  for (const char* key : {"L02-coin-1", "L02-CoinFirsts-1", "L03-CoinFirsts-1", "L02-nested-1"}) prefs().storeInt(key, 0);

  enterPlay(2);
  frames(1);
  EXPECT_FALSE(coin.alive()) << "a direct child of the level played";
  EXPECT_FALSE(oneTime.alive());
  EXPECT_FALSE(otherLevels.alive()) << "a CoinObjects entry, though its level is not played";
  EXPECT_TRUE(nested.alive()) << "nested deeper than a direct child";
  EXPECT_TRUE(kept.alive());
}

// A start builds the tutorial alone; play builds the level played, and continuing the next.
// One-time coins taken in an earlier run stay taken in a level built after set-up too.
TEST_F(ShippedLevels, OnlyTheLevelsPlayedAreBuiltAndTakenCoinsStayTakenInThem) {
  launch();
  const engine::World& world = game().engine().world();
  const auto levels = static_cast<std::size_t>(kv::findRoot("levelss").childNamed("levels").childCount());
  EXPECT_EQ(world.deferredCount(), levels - 1) << "every level but the tutorial waits";
  // Taken while the other levels still wait, so the growth checked below comes from building the
  // level played.
  const std::size_t atStart = world.liveObjectCount();

  // Stored before level 3 is built. Set-up for level 2 runs while level 3 still waits, so the coin
  // has to be removed when that level is built later.
  prefs().storeInt("L03-CoinFirsts-1", 0);
  enterPlay(2);
  frames(1);
  EXPECT_EQ(world.deferredCount(), levels - 2);
  EXPECT_GT(world.liveObjectCount(), atStart);

  // The test sets the index itself; Continue() then moves play on to level 3, and the next frame
  // finds one level fewer waiting.
  record().CheckpointIndex = 3;
  GUIevents* hudEvents = kv::findRoot("UI").behaviour<GUIevents>();
  ASSERT_NE(hudEvents, nullptr);
  hudEvents->Continue();
  frames(1);
  EXPECT_EQ(world.deferredCount(), levels - 3);
  ASSERT_TRUE(level(3).activeInHierarchy());
  EXPECT_FALSE(level(3).childNamed("L03-CoinFirsts-1")) << "taken in an earlier run";
  // The wall proves that level 3 was really built; without it, the missing coin could just mean an
  // empty container.
  EXPECT_TRUE(level(3).childNamed("L03-wall-1"));
}

TEST_F(ShippedLevels, CoinsAreCountedOneSecondAfterSetUp) {
  launch();
  prefs().storeInt("L02-coin-1", 0);
  enterPlay(2);
  frames(1);
  GameManager& gm = record();
  EXPECT_EQ(gm.starscoinss, 0);
  EXPECT_FLOAT_EQ(gm.brain.defaultBlend(), 2.0f) << "the scene's blend until then";
  // 57 frames, which with the first one stay short of a second; the 6 frames of the next step pass
  // it.
  seconds(0.95f);
  EXPECT_EQ(gm.starscoinss, 0);
  seconds(0.1f);
  // level 2 holds three "coin" coins and one "CoinFirsts"; the taken one is not counted
  EXPECT_EQ(gm.starscoinss, 3);
  EXPECT_FLOAT_EQ(gm.brain.defaultBlend(), 1.0f);
  const auto& lines = game().log().lines();
  // Here a whole log line must equal the name, unlike the search for parser messages: the count
  // logs each coin it includes by its bare name.
  auto logged = [&](const std::string& name) { return std::find(lines.begin(), lines.end(), name) != lines.end(); };
  EXPECT_TRUE(logged("L02-coin-2"));
  EXPECT_TRUE(logged("L02-coin-3"));
  EXPECT_TRUE(logged("L02-CoinFirsts-1"));
  EXPECT_FALSE(logged("L02-coin-1"));
  seconds(2);
  EXPECT_EQ(gm.starscoinss, 3) << "counted once";
}

// The flags follow the order of the checks in the test. tutorialOn covers two things that must
// agree, the tutorial's audio object and the script on the player.
struct HudFor {
  int level;
  bool joystick, light, button, txt, gate, group, tutorialOn;
  friend void PrintTo(const HudFor& h, std::ostream* os) { *os << "level " << h.level; }
};

class TutorialOrPlain : public ShippedLevels, public ::testing::WithParamInterface<HudFor> {};

TEST_P(TutorialOrPlain, HudAndCamerasFitTheLevel) {
  const HudFor h = GetParam();
  play(h.level);
  GameManager& gm = record();
  const kv::Object ui = hud();
  EXPECT_EQ(ui.childNamed("Fixed Joystick").activeSelf(), h.joystick);
  EXPECT_EQ(ui.childNamed("ActivatingLight").activeSelf(), h.light);
  EXPECT_EQ(ui.childNamed("Buttonnn").activeSelf(), h.button);
  EXPECT_EQ(ui.childNamed("txt").activeSelf(), h.txt);
  EXPECT_EQ(ui.child(9).child(0).activeSelf(), h.gate);
  EXPECT_EQ(ui.child(7).activeSelf(), h.group);
  EXPECT_EQ(gm.tutoaudio.activeSelf(), h.tutorialOn);
  EXPECT_TRUE(gm.virtualCamera.activeSelf());
  EXPECT_FALSE(gm.cameraMain.activeSelf());
  // The script is found by its class name among the player's behaviours. The assertion after the
  // loop stops the test if there is none, before the pointer is used.
  kv::Behaviour* script = nullptr;
  for (int i = 0; i < gm.player.behaviourCount(); ++i)
    if (gm.player.behaviourAt(i)->className() == "tutorial") script = gm.player.behaviourAt(i);
  ASSERT_NE(script, nullptr);
  // In a plain level the script is still on the player, only disabled.
  EXPECT_EQ(script->enabled(), h.tutorialOn);
  // The camera must follow the character created for this run.
  EXPECT_EQ(gm.virtualCameraBase.follow(), gm.player);
}

// Level 0 is the tutorial and reverses every flag of the plain levels; 1 and 4 must look the same.
INSTANTIATE_TEST_SUITE_P(Levels, TutorialOrPlain,
                         ::testing::Values(HudFor{0, false, false, true, true, false, false, true},
                                           HudFor{1, true, true, false, false, true, true, false},
                                           HudFor{4, true, true, false, false, true, true, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ShippedLevels, TutorialCoinGoesOnlyInTheTutorial) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    launch();
    // Stored for both levels, so the key alone is not enough: the coin goes only when level 0 is
    // played as well.
    prefs().storeInt(keys::DestroyCoin.name, 0);
    enterPlay(level);
    frames(1);
    EXPECT_EQ(record().CoinTutorial.alive(), level != 0);
  }
}

TEST_F(ShippedLevels, EquippedSkinIsCopiedAsThePlayer) {
  launch();
  prefs().storeInt(keys::isEquipped.name, 5);
  enterPlay(1);
  frames(1);
  GameManager& gm = record();
  EXPECT_EQ(gm.skinIndex, 5);
  EXPECT_EQ(gm.player.name(), gm.Skins.at(5).name());
  // The player must be a separate object with the template's name, so that play leaves the
  // template itself alone.
  EXPECT_NE(gm.player, gm.Skins.at(5));
  EXPECT_TRUE(gm.player.activeInHierarchy());
  EXPECT_TRUE(gm.player.compareTag("Player"));
}

TEST_F(ShippedLevels, RunCoinsComeFromARestartOnly) {
  // The plain pass runs first, so no Restart key from the other pass can be left over when it
  // expects zero coins.
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    launch();
    prefs().storeInt(keys::CollectedCoins.name, 140);
    if (restart) prefs().storeInt(keys::Restart.name, 0);
    enterPlay(1);
    frames(1);
    // The stored 140 coins are there in both passes; without the Restart key they are ignored and
    // the run starts at 0.
    EXPECT_EQ(record().Coins, restart ? 140 : 0);
    record().Coins += 20;
    // The label is refreshed by a frame: after the 20 added coins it reads "160 LC" after a
    // restart and "20 LC" otherwise.
    frames(1);
    EXPECT_EQ(record().coins.text(), std::to_string(restart ? 160 : 20) + " LC");
  }
}

// ---- carried flags ----

TEST_F(ShippedLevels, MenuReturnAtPlayStartReloadsTheScene) {
  launch();
  // Read after launch(), so the load done by the launch is not counted and exactly one more is
  // expected.
  const int loads = game().engine().sceneLoads();
  prefs().storeInt(keys::MenuReturn.name, 0);
  enterPlay(1);
  // Checked before any frame has run: enterPlay() alone uses up the key, while the reload waits
  // for the next frame. A key that stayed would ask for another reload at the next start of play.
  EXPECT_FALSE(prefs().contains(keys::MenuReturn.name));
  EXPECT_NE(GameManager::instance.get(), nullptr) << "set-up goes on in this frame";
  frames(1);
  EXPECT_EQ(game().engine().sceneLoads(), loads + 1);
}

TEST_F(ShippedLevels, QuitStoresTheRunAndAsksForTheMenu) {
  play(1);
  record().Coins = 55;
  record().winningStars = 7;
  // Both keys are stored first so that their removal on quitting can be seen.
  prefs().storeInt(keys::Restart.name, 0);
  prefs().storeInt(keys::SkipMenu.name, 0);
  game().quit();
  EXPECT_EQ(prefs().loadInt(keys::StarsCollected.name), 7);
  EXPECT_EQ(prefs().loadInt(keys::CollectedCoins.name), 55);
  EXPECT_FALSE(prefs().contains(keys::Restart.name));
  EXPECT_FALSE(prefs().contains(keys::SkipMenu.name));
  // This key closes the circle with the test above: found when play starts, it makes the scene
  // reload.
  EXPECT_TRUE(prefs().contains(keys::MenuReturn.name));
}

TEST_F(ShippedLevels, PauseForgetsRestartAndSkipMenu) {
  play(1);
  prefs().storeInt(keys::Restart.name, 0);
  prefs().storeInt(keys::SkipMenu.name, 0);
  // The run itself has 0 coins, so reading back 3 shows that a pause, unlike quitting, does not
  // write the run's coins. It sets no MenuReturn either.
  prefs().storeInt(keys::CollectedCoins.name, 3);
  game().pause();
  EXPECT_FALSE(prefs().contains(keys::Restart.name));
  EXPECT_FALSE(prefs().contains(keys::SkipMenu.name));
  EXPECT_EQ(prefs().loadInt(keys::CollectedCoins.name), 3);
  EXPECT_FALSE(prefs().contains(keys::MenuReturn.name));
}

}  // namespace
}  // namespace playtest
