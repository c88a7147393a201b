// Tweens: easing formulas, the spike's yoyo cycle, restart, completion, dead targets.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "platform/tween.h"

using namespace testing_support;

namespace {

TEST(Ease, StandardCurvesAtKnownPoints) {
  struct Case {
    kv::Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {kv::Ease::Linear, 0.25f, 0.25f},       {kv::Ease::OutQuad, 0.5f, 0.75f},
      {kv::Ease::InQuad, 0.5f, 0.25f},        {kv::Ease::InOutSine, 0.25f, 0.5f * (1 - std::cos(3.14159265f * 0.25f))},
      {kv::Ease::InOutSine, 0.5f, 0.5f},      {kv::Ease::InBounce, 0.5f, 0.234375f},
      {kv::Ease::OutBounce, 0.5f, 0.765625f}, {kv::Ease::InCubic, 0.5f, 0.125f},
      {kv::Ease::OutBack, 1.0f, 1.0f},        {kv::Ease::InBounce, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(kv::evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    f.launch([this] {
      spike = kv::createObject("spike");
      spike.setPosition({0, 5, 0});
    });
  }
  // run whole seconds at 100 frames per second and report the height after each 0.5 s
  std::vector<float> heights(int halfSeconds) {
    std::vector<float> out;
    for (int i = 0; i < halfSeconds; ++i) {
      f.frames(50, 0.01f);
      out.push_back(std::round(spike.position().y * 100) / 100);
    }
    return out;
  }
  EngineFixture f;
  kv::Object spike;
};

TEST_F(Tweens, PrependedIntervalYoyoGivesRestDownUpLongRest) {
  kv::TweenSequence seq = kv::tween::sequence();
  seq.append(kv::tween::moveTo(spike, {0, 3, 0}, 2).setEase(kv::Ease::InOutSine));
  seq.setLoops(-1, kv::LoopType::Yoyo);
  seq.prependInterval(1.5f);
  f.frames(1, 0.0f);  // the frame it was created in does not advance it
  // rest 1.5 s at 5, down 2 s to 3, up 2 s to 5, rest 3 s at 5, down again
  const std::vector<float> expected = {5, 5, 5, 4.71f, 4, 3.29f, 3, 3.29f, 4, 4.71f, 5, 5, 5, 5, 5, 5, 5, 4.71f, 4};
  const std::vector<float> got = heights(static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(got[i], expected[i], 0.02f) << "at " << (i + 1) * 0.5 << " s";
}

TEST_F(Tweens, PauseFreezesAndRestartJumpsBackToTheStartAndItsInterval) {
  kv::TweenSequence seq = kv::tween::sequence();
  seq.append(kv::tween::moveTo(spike, {0, 3, 0}, 2).setEase(kv::Ease::Linear));
  seq.setLoops(-1, kv::LoopType::Yoyo);
  seq.prependInterval(1.5f);
  f.frames(1, 0.0f);
  f.frames(250, 0.01f);  // 2.5 s: halfway down
  EXPECT_NEAR(spike.position().y, 4, 1e-3);
  seq.pause();
  spike.setPosition({0, 2, 0});
  f.frames(100, 0.01f);
  EXPECT_NEAR(spike.position().y, 2, 1e-3);
  seq.restart();
  EXPECT_NEAR(spike.position().y, 5, 1e-3);
  f.frames(140, 0.01f);
  EXPECT_NEAR(spike.position().y, 5, 1e-3);
  f.frames(60, 0.01f);
  EXPECT_LT(spike.position().y, 5);
}

TEST_F(Tweens, SequenceOfMovesOnOneObjectReplaysEveryStepOnEachLoop) {
  // Across then up, 1 s each: every loop passes through both steps, going back in order on a
  // yoyo and from the start again on a restart.
  struct Case {
    const char* name;
    kv::LoopType loop;
    std::vector<kv::Vec3> expected;  // every 0.5 s from 2.25 s on, the second loop and the third
  };
  const Case cases[] = {
      {"yoyo",
       kv::LoopType::Yoyo,
       {{1, 0.75f, 5}, {1, 0.25f, 5}, {0.75f, 0, 5}, {0.25f, 0, 5}, {0.25f, 0, 5}, {0.75f, 0, 5}, {1, 0.25f, 5}}},
      {"restart",
       kv::LoopType::Restart,
       {{0.25f, 0, 5}, {0.75f, 0, 5}, {1, 0.25f, 5}, {1, 0.75f, 5}, {0.25f, 0, 5}, {0.75f, 0, 5}, {1, 0.25f, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spike.setPosition({0, 0, 5});
    kv::TweenSequence seq = kv::tween::sequence();
    seq.append(kv::tween::moveTo(spike, {1, 0, 5}, 1).setEase(kv::Ease::Linear));
    seq.append(kv::tween::moveTo(spike, {1, 1, 5}, 1).setEase(kv::Ease::Linear));
    seq.setLoops(-1, c.loop);
    f.frames(1, 0.0f);
    f.frames(225, 0.01f);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const kv::Vec3 p = spike.position();
      EXPECT_NEAR(p.x, c.expected[i].x, 0.02f) << "at " << 2.25 + 0.5 * static_cast<double>(i) << " s";
      EXPECT_NEAR(p.y, c.expected[i].y, 0.02f) << "at " << 2.25 + 0.5 * static_cast<double>(i) << " s";
      f.frames(50, 0.01f);
    }
    seq.kill();
  }
}

TEST_F(Tweens, KilledStepOfASequenceLeavesTheSequenceAndOtherTweensAlone) {
  // The step's slot is handed to the next tween made: the sequence must not drive that one,
  // nor take it down when the sequence itself is killed.
  kv::Object other = kv::createObject("other");
  kv::Tween step = kv::tween::moveTo(spike, {0, 3, 0}, 1).setEase(kv::Ease::Linear);
  kv::TweenSequence seq = kv::tween::sequence();
  seq.append(step);
  step.kill();
  kv::Tween unrelated = kv::tween::moveTo(other, {4, 0, 0}, 2).setEase(kv::Ease::Linear);
  f.frames(1, 0.0f);
  f.frames(50, 0.01f);
  EXPECT_NEAR(other.position().x, 1, 1e-3);
  EXPECT_NEAR(spike.position().y, 5, 1e-3);
  seq.kill();
  EXPECT_TRUE(unrelated.alive());
  f.frames(50, 0.01f);
  EXPECT_NEAR(other.position().x, 2, 1e-3);
}

TEST_F(Tweens, ScaleTweenCompletesOnceAndRunsItsAction) {
  int done = 0;
  kv::tween::scaleTo(spike, {-2, -2, -2}, 1).setEase(kv::Ease::InBounce).onComplete([&] { ++done; });
  f.frames(1, 0.0f);
  f.frames(99, 0.01f);
  EXPECT_EQ(done, 0);
  f.frames(1, 0.01f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(spike.localScale().x, -2);
  f.frames(10, 0.01f);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, TweenOnADestroyedObjectDiesQuietlyAndScaleZeroFreezes) {
  int done = 0;
  kv::Tween t = kv::tween::moveTo(spike, {9, 9, 9}, 1).onComplete([&] { ++done; });
  f.engine.setTimeScale(0);
  f.frames(200, 0.01f);
  EXPECT_NEAR(spike.position().y, 5, 1e-4);
  f.engine.setTimeScale(1);
  kv::destroy(spike);
  f.frames(200, 0.01f);
  EXPECT_FALSE(t.alive());
  EXPECT_EQ(done, 0);
  t.pause();
  t.restart();
  kv::tween::moveTo(spike, {1, 1, 1}, 1).setEase(kv::Ease::Linear);  // on a dead handle: nothing
}

}  // namespace
