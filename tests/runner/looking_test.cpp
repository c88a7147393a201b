// expect field / static / clip and the other looks, against values of every kind.
#include "engine/ads/simulated_ad_client.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "tests/runner/case_name.h"
#include "tests/runner/runner_fixture.h"

namespace {

// Checks expect lines against known scenes, both when they hold and when they must report what was
// there instead. The Look tables run one line per test on a freshly started box scene. The tests
// after them build their own state, often change it from C++ between two run() calls, and look
// again. SinceStart makes its own session and runner, because it needs a scene that logs whenever
// it is built.
struct Look {
  const char* line;
  bool holds;
  const char* got;  // the end of the failure message when it does not hold
};

class Looks : public RunnerTest, public ::testing::WithParamInterface<Look> {};

TEST_P(Looks, HoldOrReportWhatWasThere) {
  startWith(buildBoxScene);
  const Look& c = GetParam();
  const int code = run(std::string(c.line) + "\n");
  if (c.holds) {
    EXPECT_EQ(code, 0) << c.line << ": " << err();
  } else {
    EXPECT_EQ(code, 1) << c.line;
    const std::string e = err();
    // Only the end of the message is compared, as the beginning just repeats the script line.
    const std::string tail = std::string(c.got) + "\n";
    // The size check must come first: for a message shorter than the tail the unsigned subtraction
    // would wrap round, and compare would throw.
    EXPECT_TRUE(e.size() >= tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0) << c.line << " said: " << e;
  }
}

// Numbers match within a small tolerance: 0.25009 still passes for 0.25, but 0.2502 does not.
// Flags must be written as true or false, and text is compared with its case. A value starting
// with @ is followed to what that field holds, so target equals itself but not items[0], and
// clips[7] fails with the list's size because only two entries exist.
INSTANTIATE_TEST_SUITE_P(
    Fields, Looks,
    ::testing::Values(
        Look{"expect field RunnerProbe.count 3", true, ""}, Look{"expect field RunnerProbe.count 3.00001", true, ""},
        Look{"expect field RunnerProbe.count 4", false, "got 3"}, Look{"expect field RunnerProbe.ratio 0.25", true, ""},
        Look{"expect field RunnerProbe.ratio 0.25009", true, ""},
        Look{"expect field RunnerProbe.ratio 0.2502", false, "got 0.25"}, Look{"expect field RunnerProbe.flag true", true, ""},
        Look{"expect field RunnerProbe.flag 1", false, "got true"}, Look{"expect field RunnerProbe.label \"hello\"", true, ""},
        Look{"expect field RunnerProbe.label \"Hello\"", false, "got \"hello\""},
        // an object by name, quoted when it has spaces, or as the same object through a reference
        Look{"expect field RunnerProbe.target \"Main Camera\"", true, ""},
        Look{"expect field RunnerProbe.target @RunnerProbe.target", true, ""},
        Look{"expect field RunnerProbe.target /Box/1", true, ""},
        Look{"expect field RunnerProbe.target @RunnerProbe.items[0]", false, "got Main Camera"},
        Look{"expect field RunnerProbe.target none", false, "got Main Camera"},
        Look{"expect field RunnerProbe.items[1] b", true, ""}, Look{"expect field RunnerProbe.items \"[a, b]\"", true, ""},
        Look{"expect field RunnerProbe.clip runner-beep", true, ""},
        Look{"expect field RunnerProbe.clip @RunnerProbe.clips[0]", true, ""},
        Look{"expect field RunnerProbe.clip @RunnerProbe.clips[1]", false, "got runner-beep"},
        Look{"expect field RunnerProbe.stick none", true, ""},
        Look{"expect field RunnerProbe.count @RunnerProbe.clips[7]", false,
             "got: @RunnerProbe.clips[7] cannot be followed: RunnerProbe.clips has 2 entries, no [7]"},
        Look{"expect static RunnerProbe.shared 1.5", true, ""}, Look{"expect static RunnerProbe.instance Holder", true, ""},
        Look{"expect static RunnerProbe.speed 1", false, "got: RunnerProbe has no class-wide value speed"}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

// The failure texts show how far a look reaches: a label or collider is searched for on the object
// and below it, an audio player only on the object itself. enabled takes either a behaviour class
// or a component kind. The scene count is already 2 when startWith returns.
INSTANTIATE_TEST_SUITE_P(
    Objects, Looks,
    ::testing::Values(Look{"expect tag /Box/0 coin", true, ""}, Look{"expect tag /Box/1 coin", false, "got wall"},
                      Look{"expect active /Box/b/inner true", true, ""}, Look{"expect children /Box 4", true, ""},
                      Look{"expect children /Box/b 2", false, "got 1"}, Look{"expect position /Box/0 0 0 0", true, ""},
                      Look{"expect position /Box/0 0 0.01 0", false, "got 0 0 0"},
                      Look{"expect text /Box \"x\"", false, "got: no text label on Box or below it"},
                      Look{"expect audio /Box playing", false, "got: no audio player on Box"},
                      Look{"expect enabled /Box collider true", false, "got: no collider on Box or below it"},
                      Look{"expect enabled /Holder RunnerProbe true", true, ""},
                      Look{"expect enabled /Box Nonsense true", false,
                           "got: no behaviour class or component kind named Nonsense"},
                      Look{"expect scene-loads 2", true, ""}, Look{"expect timescale 1", true, ""},
                      Look{"expect ad-requests interstitial 0", true, ""}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

TEST_F(RunnerTest, WidgetsAnimatorsAndAudio) {
  startWith([] {
    buildBoxScene();
    const kv::Object hud = kv::createObject("Hud");
    const kv::Object label = kv::createObject("label", hud);
    label.add<kv::Text>().setText("12 LC");
    const kv::Object bar = kv::createObject("bar", hud);
    bar.add<kv::Image>().setFillAmount(0.5f);
    const kv::Object slider = kv::createObject("music", hud);
    // Sets the value without raising the change event, since this test is only about reading it.
    slider.add<kv::Slider>().setValueWithoutNotify(0.75f);
    const kv::Object button = kv::createObject("go", hud);
    button.add<kv::Button>().setInteractable(false);
    const kv::Object body = kv::createObject("body", hud);
    const kv::Animator anim = body.add<kv::Animator>();
    anim.setFloat("Blend", 0.3f);
    anim.setBool("Win", true);
    // No frame runs before the looks below, so nothing has used up the trigger and it still reads
    // as set.
    anim.setTrigger("death");
    body.addComponent(kv::ComponentKind::Collider);
    // The collider has to be added first; this handle then switches it off, while the animator on
    // the same object stays enabled.
    kv::Collider(body).setEnabled(false);
    const kv::AudioPlayer music = hud.add<kv::AudioPlayer>();
    music.setClip(kv::AudioClip::define("runner-song", 60, true));
    music.setLoop(true);
    music.play();
  });
  // Many of these name only /Hud, though the label, slider, button, animator and collider sit on
  // its children, so the search below the path is tested too. Revive was never set and reads as
  // unset rather than as an error.
  EXPECT_EQ(run("expect text /Hud \"12 LC\"\n"
                "expect fill /Hud/bar 0.5\n"
                "expect value /Hud 0.75\n"
                "expect interactable /Hud false\n"
                "expect anim /Hud Blend 0.3\n"
                "expect anim /Hud Win true\n"
                "expect anim /Hud death set\n"
                "expect anim /Hud Revive unset\n"
                "expect enabled /Hud collider false\n"
                "expect enabled /Hud/body animator true\n"
                "expect audio /Hud playing\n"
                "expect clip /Hud runner-song\n"),
            0)
      << err();
  kv::findRoot("Hud").get<kv::AudioPlayer>().pause();
  EXPECT_EQ(run("expect audio /Hud paused\n"), 0) << err();
  kv::findRoot("Hud").get<kv::AudioPlayer>().stop();
  // The first line holds and the second fails: the player keeps runner-song after a stop, while
  // the probe's clip is runner-beep.
  EXPECT_EQ(run("expect audio /Hud stopped\nexpect clip /Hud @RunnerProbe.clip\n"), 1);
  EXPECT_NE(err().find("got runner-song"), std::string::npos) << err();
}

// A destroy lands at the end of the frame; between frames a script already looks past it,
// below a path as along one.
TEST_F(RunnerTest, LooksBelowAnObjectPassOverDestroyedOnes) {
  startWith([] {
    buildBoxScene();
    const kv::Object card = kv::createObject("Card");
    // Children come in pairs, the old one first, and the two of a pair differ in what a look
    // reports. The answer therefore tells which of them was found.
    kv::createObject("old", card).add<kv::Text>().setText("3 LC");
    kv::createObject("new", card).add<kv::Text>().setText("4 LC");
    kv::createObject("oldButton", card).add<kv::Button>().setInteractable(false);
    kv::createObject("newButton", card).add<kv::Button>();
    kv::createObject("oldProbe", card).addBehaviour<RunnerProbe>().claimsInstance = false;
    RunnerProbe& later = kv::createObject("newProbe", card).addBehaviour<RunnerProbe>();
    // Both added probes leave the claim to be the instance to the one on Holder.
    later.claimsInstance = false;
    later.setEnabled(false);
  });
  const kv::Object card = kv::findRoot("Card");
  // While all are alive, the first match in child order wins, which is the old one of each pair.
  ASSERT_EQ(run("expect text /Card \"3 LC\"\nexpect interactable /Card false\nexpect enabled /Card RunnerProbe true\n"), 0)
      << err();
  // The indices 0, 2 and 4 are those of the full list of six. They stay right because a destroyed
  // child keeps its place until the frame ends.
  kv::destroy(card.child(0));
  kv::destroy(card.child(2));
  kv::destroy(card.child(4));
  // No frame has run since the destroys, yet the count is 3 and each look finds the new one of its
  // pair.
  EXPECT_EQ(run("expect text /Card \"4 LC\"\nexpect interactable /Card true\nexpect enabled /Card RunnerProbe false\n"
                "expect children /Card 3\n"),
            0)
      << err();
}

TEST_F(RunnerTest, LogIsSearchedFromTheStartOfTheRun) {
  // Written before start, so a search that covered the whole log would find it and fail the nolog
  // line.
  game_.log().add("written before the game started");
  ASSERT_EQ(run("start\nexpect nolog \"before the game\"\n"), 0) << err();
  kv::log("Coin picked up at level 3");
  EXPECT_EQ(run("expect log \"picked up\"\nexpect nolog \"zebra\"\n"), 0) << err();
  // A failed nolog quotes the log line that matched.
  EXPECT_EQ(run("expect nolog \"picked\"\n"), 1);
  EXPECT_NE(err().find("got \"Coin picked up at level 3\""), std::string::npos) << err();
}

// What a script counts "since start" is the current application run's: from its `start`, or
// the start a `relaunch` makes. A `quit` ends the run, and its lines and requests stay in view
// until the next start.
class SinceStart : public ::testing::TestWithParam<const char*> {};

TEST_P(SinceStart, LogSceneLoadsAndAdRequestsCountFromTheRunsStart) {
  session::Options options;
  // a scene that says the same line every time it is built
  options.onEngine = [](engine::Engine& e) { e.setSceneBuilder([] { kv::log("scene built"); }); };
  session::GameSession game(options);
  std::ostringstream out, err;
  scenario::Runner runner(game, out, err);
  auto run = [&](const std::string& text) {
    // Emptied before each script, so the exact comparison at the end sees one message only.
    err.str("");
    return runner.runText(text, "t.scn");
  };
  ASSERT_EQ(run("start\nexpect log \"scene built\"\nexpect scene-loads 1\n"), 0) << err.str();
  kv::log("Coin picked up at level 3");
  // The request is carried out by the frame in the next script, which takes the count from 1 to 2
  // and logs "scene built" after the coin line.
  game.engine().requestLoad(0);
  // Requests are counted by the kind of ad: two interstitials and one rewarded. After the quit
  // these numbers can still be read.
  game.ads().show("Interstitial_Android", nullptr);
  game.ads().show("Rewarded_Android", nullptr);
  game.ads().show("Interstitial_Android", nullptr);
  ASSERT_EQ(run("frame\nexpect scene-loads 2\nexpect ad-requests interstitial 2\nexpect ad-requests rewarded 1\n"
                "quit\nexpect log \"picked up\"\nexpect ad-requests interstitial 2\n"),
            0)
      << err.str();
  // the run ended on "scene built": the new run's own "scene built" must not be lost in it
  EXPECT_EQ(run(std::string(GetParam()) +
                "\n"
                "expect log \"scene built\"\nexpect nolog \"picked up\"\nexpect scene-loads 1\n"
                "expect ad-requests interstitial 0\nexpect ad-requests rewarded 0\nexpect ad-requests banner 0\n"),
            0)
      << err.str();
  // One request in the new run must count as 1. Had the two from the old run been kept, the first
  // line would already fail, instead of the second.
  game.ads().show("Interstitial_Android", nullptr);
  EXPECT_EQ(run("expect ad-requests interstitial 1\nexpect ad-requests interstitial 2\n"), 1);
  EXPECT_EQ(err.str(), "t.scn:2: expected ad-requests interstitial 2 got 1\n");
}

// Both commands are tried after a quit, so relaunch must also work when no game is running.
INSTANTIATE_TEST_SUITE_P(Restarts, SinceStart, ::testing::Values("start", "relaunch"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(RunnerTest, PrefsRoundTripAndTypes) {
  // The game is never started here: reading and writing saved values does not need it. An erased
  // key reads as absent.
  EXPECT_EQ(
      run("prefs int Coin 40\nprefs float music 0.5\nprefs text LastTimeClicked \"6391\"\nprefs int Gone 1\nprefs erase Gone\n"
          "expect prefs Coin int 40\nexpect prefs music float 0.5\nexpect prefs LastTimeClicked text \"6391\"\n"
          "expect prefs Gone absent\n"),
      0)
      << err();
  // The stored type is part of the comparison, so int 40 does not pass for float 40 although the
  // numbers are equal.
  EXPECT_EQ(run("expect prefs Coin float 40\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected prefs Coin float 40 got int 40\n");
  EXPECT_EQ(run("expect prefs Coin absent\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected prefs Coin absent got int 40\n");
}

}  // namespace
