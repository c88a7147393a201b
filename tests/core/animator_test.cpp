// Animators run the clip graph the content describes: transitions in order on triggers and
// bools, a trigger consumed only by the transition it fires, footfall events from a stride,
// and a swing that moves its object.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/animation.h"
#include "platform/registry.h"

using namespace testing_support;

namespace {

struct Feet : kv::BehaviourOf<Feet> {
  static constexpr std::string_view kClassName = "Feet";
  int steps = 0;
  void Step() { ++steps; }
  static void describe(kv::ClassBuilder<Feet>& c) { c.op("Step", &Feet::Step); }
};

// walking, fallen, cheering: the shape of a character's clips, in this test's own words
kv::ClipGraph walker() {
  using When = kv::ClipTransition::When;
  kv::ClipGraph g;
  kv::ClipState walk = kv::clipState("walk", kv::Motion::Stride);
  walk.drive = "pace";
  walk.footfall = "Step";
  g.states = {walk, kv::clipState("fallen", kv::Motion::Topple), kv::clipState("cheer", kv::Motion::Hop)};
  g.transitions = {{kv::ClipTransition::kAnyState, 1, When::Trigger, "fall"},
                   {1, 0, When::Trigger, "rise"},
                   {0, 2, When::BoolTrue, "cheering"},
                   {2, 0, When::BoolFalse, "cheering"}};
  return g;
}

class Animators : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::registerClass<Feet>();
    f.launch([this] {
      body = kv::createObject("body");
      anim = body.add<kv::Animator>();
      anim.setClips(walker());
      feet = &body.addBehaviour<Feet>();
    });
  }
  EngineFixture f;
  kv::Object body;
  kv::Animator anim;
  Feet* feet = nullptr;
};

TEST_F(Animators, TransitionsFireInOrderAndTriggersWaitForTheirOwn) {
  struct Step {
    const char* act;  // "fall", "rise", "cheer on", "cheer off", "" (a frame only)
    std::string state;
    bool riseStillSet;
  };
  for (const Step& s : {Step{"", "walk", false},
                        Step{"rise", "walk", true},       // nothing to rise from: the trigger waits, set
                        Step{"cheer on", "cheer", true},
                        Step{"fall", "fallen", true},     // a fall interrupts a cheer
                        Step{"", "walk", false},          // the rise that waited fires, a frame later
                        Step{"", "cheer", false},         // one transition a frame: the bool still holds
                        Step{"fall", "fallen", false},
                        Step{"", "fallen", false},        // no cheering while fallen
                        Step{"rise", "walk", false},
                        Step{"", "cheer", false},
                        Step{"cheer off", "walk", false}}) {
    SCOPED_TRACE(std::string(s.act) + " -> " + s.state);
    const std::string act = s.act;
    if (act == "fall") anim.setTrigger("fall");
    if (act == "rise") anim.setTrigger("rise");
    if (act == "cheer on") anim.setBool("cheering", true);
    if (act == "cheer off") anim.setBool("cheering", false);
    f.frames(1);
    EXPECT_EQ(anim.state(), s.state);
    EXPECT_EQ(anim.isTriggerSet("rise"), s.riseStillSet);
  }
}

TEST_F(Animators, AStrideCallsItsFootfallOnlyWhenItsDriveIsAWalk) {
  anim.setFloat("pace", 0.1f);  // standing: the feet shuffle without a sound
  f.frames(120);
  EXPECT_EQ(feet->steps, 0);
  anim.setFloat("pace", 1.0f);
  f.frames(60);  // a second at 6 + 5 radians a second: a footfall every pi
  EXPECT_GE(feet->steps, 3);
  EXPECT_LE(feet->steps, 4);
  const int walked = feet->steps;
  anim.setTrigger("fall");
  f.frames(60);
  EXPECT_EQ(feet->steps, walked) << "a fallen body takes no steps";
  anim.setSpeed(0);
  anim.setTrigger("rise");
  f.frames(60);
  EXPECT_EQ(anim.state(), "walk");
  EXPECT_EQ(feet->steps, walked) << "at playback speed 0 the cycle stands still";
}

TEST_F(Animators, CopiesShareTheClipsButPlayOnTheirOwn) {
  anim.setTrigger("fall");
  f.frames(1);
  const kv::Object copy = kv::instantiate(body, {3, 0, 0}, {});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.get<kv::Animator>().state(), "fallen");
  copy.get<kv::Animator>().setTrigger("rise");
  f.frames(1);
  EXPECT_EQ(copy.get<kv::Animator>().state(), "walk");
  EXPECT_EQ(anim.state(), "fallen");
}

TEST_F(Animators, ASwingMovesItsObjectAboutWhereItStood) {
  kv::Object arm;
  kv::Animator swing;
  f.launch([&] {
    arm = kv::createObject("arm");
    arm.setLocalPosition({5, 0, 0});
    swing = arm.add<kv::Animator>();
    swing.setClips(kv::singleClip("swing", kv::Motion::Swing));
    swing.setSwing({2, 0, 0}, 1.5f, 4.0f);
  });
  f.frames(60);  // a quarter of the cycle: at the far end
  EXPECT_NEAR(arm.localPosition().x, 6.5f, 1e-3);
  f.frames(120);
  EXPECT_NEAR(arm.localPosition().x, 3.5f, 1e-3);
  swing.setEnabled(false);
  f.frames(30);
  EXPECT_NEAR(arm.localPosition().x, 3.5f, 1e-3) << "a switched-off animator holds its pose";
}

}  // namespace
