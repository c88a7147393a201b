// Two engines in one process: each keeps its own scene, sequences and tweens, and whatever
// runs inside one engine's call reaches that engine's scene only.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "fixture.h"
#include "platform/sequence.h"
#include "platform/tween.h"
#include "probe.h"

using namespace testing_support;

namespace {

TEST(Engines, TwoInOneProcessKeepTheirOwnScenesSequencesAndTweens) {
  journal().clear();
  auto first = std::make_unique<EngineFixture>();
  kv::Object mover;
  first->launch([&] {
    Probe& p = probe(kv::createObject("first"), "first");
    p.begun = [](Probe& self) {
      self.start([]() -> kv::TimedSequence {
        co_await kv::seconds(0.5);
        journal().push_back(std::string("first's sequence sees ") + (kv::findRoot("first") ? "its scene" : "another"));
      }());
    };
    mover = kv::createObject("mover");
    kv::tween::moveTo(mover, {10, 0, 0}, 1);
  });
  first->frames(1);

  auto second = std::make_unique<EngineFixture>();
  second->launch([] { probe(kv::createObject("second"), "second"); });
  EXPECT_TRUE(kv::findRoot("second")) << "between calls the newest engine is in charge";
  EXPECT_FALSE(kv::findRoot("first"));

  second->frames(60);  // a second of the other engine: nothing of the first moves
  EXPECT_EQ(first->engine.frameCount(), 1u);
  EXPECT_EQ(first->engine.sequences().runningCount(), 1u);
  EXPECT_EQ(first->engine.tweens().liveCount(), 1u);

  first->frames(60);
  EXPECT_NE(std::find(journal().begin(), journal().end(), "first's sequence sees its scene"), journal().end());
  EXPECT_EQ(first->engine.sequences().runningCount(), 0u);
  EXPECT_TRUE(kv::findRoot("second")) << "the first engine's frames gave the second back its place";

  second.reset();  // the second goes: the first runs on, alone
  first->frames(10);
  ASSERT_NE(first->engine.world().get(mover.id()), nullptr);
  EXPECT_NEAR(first->engine.world().worldPosition(mover.id()).x, 10, 1e-4);
  EXPECT_EQ(first->engine.tweens().liveCount(), 0u);
}

}  // namespace
