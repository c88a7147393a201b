// The HUD's slides on the real scene: the power-up group stays 20 s, slides for 3 s and is
// hidden; a slide by an offset, and the inverse slide that hides its element at the end.
#include "hud/MoveUI.h"
#include "hud/moveDown.h"
#include "platform/animation.h"
#include "play_session.h"

namespace playtest {
namespace {

// SetUp plays level 1 and runs one frame, so each test begins with the group shown and its first
// wait already under way. The helpers look the group up anew on each call.
class PowerUpGroup : public PlaySession {
 protected:
  void SetUp() override { play(1); }
  kv::Object group() { return hudChild(7); }
  moveDown& slide() { return *group().behaviour<moveDown>(); }
};

TEST_F(PowerUpGroup, HiddenTwentyThreeSecondsAfterItIsShown) {
  ASSERT_TRUE(group().activeInHierarchy());
  const kv::Animator anim = group().get<kv::Animator>();
  EXPECT_EQ(slide().animator.object(), group());
  EXPECT_FALSE(anim.enabled());
  // 19.9 s is 1194 frames of 1/60 s. The checks sit about 0.1 s on either side of each limit: 19.9
  // and 20.1 s, then 22.9 and 23.1 s.
  seconds(19.9f);
  EXPECT_FALSE(anim.enabled());
  seconds(0.2f);
  EXPECT_TRUE(anim.enabled()) << "its own animation plays for the last 3 s";
  EXPECT_TRUE(group().activeSelf());
  seconds(2.8f);
  EXPECT_TRUE(group().activeSelf());
  seconds(0.2f);
  EXPECT_FALSE(group().activeSelf());
  EXPECT_FALSE(anim.enabled());
  EXPECT_FLOAT_EQ(group().position().y, 310);
  EXPECT_FLOAT_EQ(group().position().z, 0);
  EXPECT_FALSE(slide().co.running());
}

TEST_F(PowerUpGroup, HidingTheGroupEndsItsWait) {
  seconds(10);
  group().setActive(false);  // a victory
  group().setActive(true);   // shown again without DOit
  // This makes 30 s since the group was first shown, so a wait that had outlived the hiding would
  // have hidden it at 23 s.
  seconds(20);
  EXPECT_TRUE(group().activeSelf()) << "only DOit starts a new wait";
}

TEST_F(PowerUpGroup, DoItStartsTheWaitAfresh) {
  seconds(10);
  group().setActive(false);
  group().setActive(true);
  slide().DOit();
  // The time counts from DOit: the old wait, already 10 s in, would have hidden the group after 13
  // s more.
  seconds(22.9f);
  EXPECT_TRUE(group().activeSelf());
  seconds(0.2f);
  EXPECT_FALSE(group().activeSelf());
}

TEST_F(PowerUpGroup, SecondDoItWhileWaitingEndsWithTheFirst) {
  seconds(10);
  slide().DOit();
  seconds(13.1f);
  EXPECT_FALSE(group().activeSelf()) << "the first wait hides the group";
  group().setActive(true);
  // A second wait left running would hide the group at 10 + 23 = 33 s; these 15 s lead to 38.1 s.
  seconds(15);
  EXPECT_TRUE(group().activeSelf()) << "the second wait ended with it";
}

TEST_F(PowerUpGroup, TutorialKeepsTheGroupHidden) {
  // SetUp has already played level 1, so this launches the game again, now into the tutorial.
  play(0);
  EXPECT_FALSE(group().activeSelf());
}

class Slides : public PlaySession {
 protected:
  void SetUp() override {
    play(1);
    card_ = hudChild(10);
    ui_ = card_.behaviour<MoveUI>();
    ui_->offset = {0, -150, 0};
    ui_->Inverse = {40, 250, 0};
    ui_->Duration = 0.5f;
    from_ = card_.position();
  }
  kv::Object card_;
  MoveUI* ui_ = nullptr;
  kv::Vec3 from_;
};

TEST_F(Slides, AnimateMovesByTheOffsetAndKeepsTheElement) {
  ui_->Animate();
  // Half of Duration: a linear slide would stand at exactly -75 here.
  seconds(0.25f);
  const float half = card_.position().y - from_.y;
  EXPECT_LT(half, -75) << "eased out: more than half the way at half the time";
  EXPECT_GT(half, -150);
  seconds(0.5f);
  EXPECT_NEAR(card_.position().y, from_.y - 150, 1e-3f);
  EXPECT_NEAR(card_.position().x, from_.x, 1e-3f);
  EXPECT_TRUE(card_.activeSelf());
}

TEST_F(Slides, AnimateInverseHidesOnlyWhenItEnds) {
  ui_->AnimateInverse();
  seconds(0.4f);
  EXPECT_TRUE(card_.activeSelf());
  // Together 0.55 s, just past the Duration of 0.5 s.
  seconds(0.15f);
  EXPECT_FALSE(card_.activeSelf());
  EXPECT_NEAR(card_.position().x, from_.x + 40, 1e-3f);
  EXPECT_NEAR(card_.position().y, from_.y + 250, 1e-3f);
}

}  // namespace
}  // namespace playtest
