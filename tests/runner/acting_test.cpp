// Acting between frames: press, slide, call, set, make, the stick, the back key, host commands.
#include <optional>

#include "engine/core/registry_store.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/runner/runner_fixture.h"

namespace {

// Plays script lines into a game and checks the exit code and, on failure, the exact error text.
// Most tests hand startWith a scene builder and then feed lines to run(), whose own expect lines
// read the results back; some also look at the engine or the scene objects directly. Game state
// carries over from one run() to the next within a test, while err() holds just the latest run's
// message and script lines count from 1 again.
TEST_F(RunnerTest, CallTakesTheArgumentTheOperationDeclares) {
  startWith(buildBoxScene);
  EXPECT_EQ(run("call RunnerProbe.Bump\ncall RunnerProbe.Bump\ncall RunnerProbe.TakeInt -7\n"
                "call RunnerProbe.TakeFloat 0.5\ncall RunnerProbe.TakeText \"two words\"\n"
                "expect field RunnerProbe.bumps 2\nexpect field RunnerProbe.lastInt -7\n"
                "expect field RunnerProbe.lastFloat 0.5\nexpect field RunnerProbe.lastText \"two words\"\n"),
            0)
      << err();
  struct Bad {
    const char* line;
    const char* got;
  };
  // A fraction is refused rather than cut to 2, and a missing argument leaves out the ", got ..."
  // part of the message.
  for (const Bad& b : {Bad{"call RunnerProbe.TakeInt 2.5", "got: RunnerProbe.TakeInt takes a whole number, got 2.5"},
                       Bad{"call RunnerProbe.TakeInt", "got: RunnerProbe.TakeInt takes a whole number"},
                       Bad{"call RunnerProbe.Bump 1", "got: RunnerProbe.Bump takes nothing, got 1"},
                       Bad{"call RunnerProbe.Fly", "got: RunnerProbe has no operation Fly"}}) {
    EXPECT_EQ(run(std::string(b.line) + "\n"), 1) << b.line;
    EXPECT_EQ(err(), std::string("t.scn:1: expected ") + b.line + " " + b.got + "\n");
  }
}

TEST_F(RunnerTest, SetWritesFieldsAndClassWideValues) {
  startWith(buildBoxScene);
  // The whole number 2 is accepted for the fractional ratio. One set command writes both kinds of
  // value, but shared is class-wide and so is read back with expect static.
  EXPECT_EQ(run("set RunnerProbe.count 20\nset RunnerProbe.ratio 2\nset RunnerProbe.flag false\nset RunnerProbe.label \"a b\"\n"
                "set RunnerProbe.shared 4.5\n"
                "expect field RunnerProbe.count 20\nexpect field RunnerProbe.ratio 2\nexpect field RunnerProbe.flag false\n"
                "expect field RunnerProbe.label \"a b\"\nexpect static RunnerProbe.shared 4.5\n"),
            0)
      << err();
  // target holds an object, so a number is refused, and the message names the object it still
  // holds.
  EXPECT_EQ(run("set RunnerProbe.target 3\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected set RunnerProbe.target 3 got: RunnerProbe.target cannot be set to 3 (it holds Main Camera)\n");
  // class-wide values go back to their first value with a new application run
  EXPECT_EQ(run("relaunch\nexpect static RunnerProbe.shared 1.5\n"), 0) << err();
}

TEST_F(RunnerTest, PressClicksOnlyWhatAUserCouldClick) {
  startWith([] {
    // The box scene comes first because the bindings below look up its root Holder.
    buildBoxScene();
    const kv::Object panel = kv::createObject("Panel");
    const kv::Object go = kv::createObject("go", panel);
    go.add<kv::Button>().bind({kv::findRoot("Holder"), "RunnerProbe", "Bump"});
    const kv::Object locked = kv::createObject("locked", panel);
    locked.add<kv::Button>().setInteractable(false);
    // This button stays interactable, so only its object being inactive can make the press fail.
    const kv::Object hidden = kv::createObject("hidden", panel);
    hidden.add<kv::Button>();
    hidden.setActive(false);
    const kv::Object vol = kv::createObject("vol", panel);
    const kv::Slider slider = vol.add<kv::Slider>();
    kv::Binding b{kv::findRoot("Holder"), "RunnerProbe", "TakeFloat"};
    // With EventValue the slider's own value becomes the argument of TakeFloat.
    b.arg = kv::Binding::Arg::EventValue;
    slider.bind(b);
  });
  // No range was set on vol, so 3 is limited to the default top of 1, and the bound operation
  // receives the limited value.
  EXPECT_EQ(run("press /Panel/go\npress /Panel/go\nexpect field RunnerProbe.bumps 2\n"
                "slide /Panel/vol 3\nexpect value /Panel/vol 1\nexpect field RunnerProbe.lastFloat 1\n"),
            0)
      << err();
  EXPECT_EQ(run("press /Panel/locked\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected press /Panel/locked got: button locked is not interactable\n");
  EXPECT_EQ(run("press /Panel/hidden\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected press /Panel/hidden got: button hidden is not active\n");
  // press wants the button on the named object itself: Panel is refused although buttons sit below
  // it.
  EXPECT_EQ(run("press /Panel\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected press /Panel got: Panel has no button\n");
}

// A slide always reports the slider's value, also where the slider already stands or is
// limited to the value it has.
TEST_F(RunnerTest, SlideFiresTheChangeEventEvenWithoutAChange) {
  startWith([] {
    buildBoxScene();
    const kv::Slider slider = kv::createObject("vol").add<kv::Slider>();
    // The range comes before the value, so that -20 already lies inside it when it is stored.
    slider.setRange(-80, 0);
    slider.setValueWithoutNotify(-20);
    kv::Binding b{kv::findRoot("Holder"), "RunnerProbe", "TakeFloat"};
    b.arg = kv::Binding::Arg::EventValue;
    slider.bind(b);
  });
  // Writing 7 into lastFloat between slides proves the event fired again: after slide 5 the slider
  // stands at 0, and slide 30 is limited to that same 0, so only a new event can turn the 7 back
  // into 0. The last line does the same at the lower end, with -200 limited to -80.
  EXPECT_EQ(run("slide /vol -20\nexpect field RunnerProbe.lastFloat -20\nexpect value /vol -20\n"
                "slide /vol 5\nexpect field RunnerProbe.lastFloat 0\n"
                "set RunnerProbe.lastFloat 7\nslide /vol 30\nexpect field RunnerProbe.lastFloat 0\nexpect value /vol 0\n"
                "slide /vol -80\nset RunnerProbe.lastFloat 7\nslide /vol -200\nexpect field RunnerProbe.lastFloat -80\n"),
            0)
      << err();
}

TEST_F(RunnerTest, MakeAddsATriggerAsTheLastChild) {
  startWith(buildBoxScene);
  // b had one child, so the new one brings the count to 2 and gets index 1. The same object is
  // then reached by index, by quoted name and by tag.
  EXPECT_EQ(run("make /Box/b coin \"Coin 9\"\nexpect children /Box/b 2\nexpect tag /Box/b/1 coin\n"
                "expect exists /Box/b/\"Coin 9\" true\nexpect active /Box/b/tag:coin#0 true\n"
                "expect enabled /Box/b/1 collider true\n"),
            0)
      << err();
  // Child 2 of Box is b, and its child 1 is the object just made.
  const kv::Object made = kv::findRoot("Box").child(2).child(1);
  EXPECT_TRUE(made.get<kv::Collider>().isTrigger());
}

TEST_F(RunnerTest, ContactsNeedThePlayerCharacter) {
  startWith(buildBoxScene);
  // The box scene has no GameManager to name a player, so a contact has nobody to come from and
  // the line fails.
  EXPECT_EQ(run("volume /Box/0\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected volume /Box/0 got: no player character: no live GameManager (none in the scene)\n");
}

// A stand-in for the play-mode record: the runner finds the player character through the
// registry by the class's name, whatever class answers to it.
class StandInManager : public kv::BehaviourOf<StandInManager> {
 public:
  static constexpr std::string_view kClassName = "GameManager";
  kv::Object player;
  // Describing the field makes player readable by name, without knowing the C++ type.
  static void describe(kv::ClassBuilder<StandInManager>& c) { c.field("player", &StandInManager::player); }
};

TEST_F(RunnerTest, ContactsReachBothSidesWithTheirKind) {
  const kv::ClassInfo* real = kv::findClass("GameManager");
  // The entry is copied, not just pointed to, because the next line registers another class under
  // its name.
  const std::optional<kv::ClassInfo> saved = real ? std::optional<kv::ClassInfo>(*real) : std::nullopt;
  kv::registerClass<StandInManager>();
  startWith([] {
    const kv::Object hero = kv::createObject("Hero");
    hero.addBehaviour<RunnerProbe>();
    const kv::Object wall = kv::createObject("Wall");
    // Two probes share this scene. The wall's gives up its claim to be the instance, and the
    // script lines below expect what the hero's probe saw, which is Wall.
    wall.addBehaviour<RunnerProbe>().claimsInstance = false;
    kv::createObject("Manager").addBehaviour<StandInManager>().player = hero;
  });
  // The result is kept and checked only after the registry is restored. The empty volumeWith after
  // solid shows that the two kinds of contact are reported apart.
  const int code = run("solid /Wall\nexpect field RunnerProbe.solidWith Wall\nexpect field RunnerProbe.volumeWith \"\"\n"
                       "volume /Wall\nexpect field RunnerProbe.volumeWith Wall\n");
  // The script reads the hero's side, so the wall's side is taken straight from its own behaviour.
  const kv::Object wall = kv::findRoot("Wall");
  const std::string wallSaw = wall.behaviour<RunnerProbe>()->solidWith + "/" + wall.behaviour<RunnerProbe>()->volumeWith;
  if (saved) engine::registerClass(*saved);
  EXPECT_EQ(code, 0) << err();
  EXPECT_EQ(wallSaw, "Hero/Hero");
}

// The stick holds from its line on, for every joystick there is before each frame, so a
// joystick built by a later scene load reads it in its first frame.
TEST_F(RunnerTest, StickIsAppliedBeforeEveryFrameAfterReloads) {
  startWith([] {
    const kv::Object pad = kv::createObject("Pad");
    pad.addComponent(kv::ComponentKind::Joystick);
    // The probe keeps a reference to the joystick and reads it during a frame, which is why the
    // script runs a frame before it looks at seenH and seenV.
    kv::createObject("Holder").addBehaviour<RunnerProbe>().stick = pad;
  });
  EXPECT_EQ(run("stick 0.5 -0.25\nframe\nexpect field RunnerProbe.seenH 0.5\nexpect field RunnerProbe.seenV -0.25\n"), 0) << err();
  // The load happens in the next frame and raises the count from 2 to 3. The stick line is not
  // repeated, so the rebuilt joystick must get 0.5 and -0.25 from the value still held.
  game_.engine().requestLoad(0);
  EXPECT_EQ(run("frame\nexpect scene-loads 3\nframe\nexpect field RunnerProbe.seenH 0.5\nexpect field RunnerProbe.seenV -0.25\n"
                "stick 0 1\nframe\nexpect field RunnerProbe.seenH 0\nexpect field RunnerProbe.seenV 1\n"),
            0)
      << err();
}

TEST_F(RunnerTest, RunCountsFramesOfRealTime) {
  startWith(buildBoxScene);
  const auto frames = [&] { return game_.engine().frameCount(); };
  const std::uint64_t before = frames();
  ASSERT_EQ(run("run 1\n"), 0) << err();
  // One second at the default step of 1/60 s is 60 frames.
  EXPECT_EQ(frames() - before, 60u);
  // At 0.1 s a frame, 0.26 s is 2.6 steps and comes to 3 frames; frame 2 adds two more.
  ASSERT_EQ(run("dt 0.1\nrun 0.26\nframe 2\n"), 0) << err();
  EXPECT_EQ(frames() - before, 60u + 3u + 2u);
  // the clock moves on with every frame, and by +S
  const std::uint64_t t0 = game_.scripted()->clock;
  ASSERT_EQ(run("frame\nclock +2.5\n"), 0) << err();
  // The step is still 0.1 s from the run before, so the frame and the 2.5 s add up to 2.6 s. At
  // 10,000,000 ticks a second that is 26,000,000.
  EXPECT_EQ(game_.scripted()->clock - t0, 26000000u);
  // Without a plus sign the number replaces the clock instead of moving it.
  ASSERT_EQ(run("clock 639158040000000000\nnet off\nos ios\n"), 0) << err();
  EXPECT_EQ(game_.scripted()->clock, 639158040000000000u);
  EXPECT_FALSE(game_.app().internetReachable());
  EXPECT_EQ(game_.app().os(), kv::OsKind::IOS);
}

TEST_F(RunnerTest, BackKeyGoesDownInTheNextFrame) {
  startWith(buildBoxScene);
  ASSERT_EQ(run("key escape\n"), 0) << err();
  // The key line only queues the press: nothing is down until a frame has run.
  EXPECT_FALSE(game_.engine().input().keyDown(kv::Key::Escape));
  ASSERT_EQ(run("frame\n"), 0);
  EXPECT_TRUE(game_.engine().input().keyDown(kv::Key::Escape));
}

TEST_F(RunnerTest, HostCommandsReplaceShot) {
  std::vector<std::string> shots;
  // Registering under an existing name takes the place of the built-in shot, which fails for want
  // of a window. The argument kind "text" is what fills a[0].text.
  runner_.addCommand("shot", "shot FILE", "text", [&](scenario::Args a) {
    shots.push_back(a[0].text);
    return scenario::Verdict::pass();
  });
  int frames = 0;
  runner_.setAfterFrame([&] { ++frames; });
  EXPECT_EQ(run("start\nframe 2\nshot \"menu 1.png\"\n"), 0) << err();
  EXPECT_EQ(shots, std::vector<std::string>{"menu 1.png"});
  // start runs a frame of its own, so the hook counts 1 + 2.
  EXPECT_EQ(frames, 3);
  // A missing argument exits with 2, apart from the 1 of a line that ran and failed.
  EXPECT_EQ(run("shot\n"), 2);
}

TEST_F(RunnerTest, QuitThenStartIsANewRunOnTheSameStore) {
  // frame 3 passes after a quit, though frame fails before the first start. The new run counts one
  // scene load again, while the saved value is still there.
  EXPECT_EQ(run("start\nprefs int Kept 7\nquit\nframe 3\nstart\nexpect scene-loads 1\nexpect prefs Kept int 7\n"), 0) << err();
  EXPECT_TRUE(game_.running());
}

}  // namespace
