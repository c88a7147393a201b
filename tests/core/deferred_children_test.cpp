// Children built the first time they are needed: before anything can see below their object,
// in the order their builder makes them, and never when nothing ever needs them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "probe.h"

using namespace testing_support;

namespace {

// A scene with a sleeping root "levels": level A's pieces wait to be built, and a sibling
// after it, "after", was made long before them.
class DeferredChildren : public ::testing::Test {
 public:
  void SetUp() override { journal().clear(); }

  void launch() {
    f.launch([this] {
      levels = kv::createObject("levels");
      levels.setActive(false);
      level = kv::createObject("A", levels);
      kv::deferChildren(level, [this](kv::Object c) {
        ++builds;
        journal().push_back("build");
        probe(kv::createObject("wall", c), "wall");
        const kv::Object coin = kv::createObject("coin", c);
        coin.setTag("coin");
        coin.add<kv::Text>();
        probe(coin, "coin");
      });
      probe(kv::createObject("after", levels), "after");
    });
    journal().clear();
  }

  std::vector<std::string> childNames(kv::Object o) const {
    std::vector<std::string> names;
    for (int i = 0; i < o.childCount(); ++i) names.push_back(o.child(i).name());
    return names;
  }

  EngineFixture f;
  kv::Object levels, level;
  int builds = 0;
};

TEST_F(DeferredChildren, NothingIsBuiltWhileNothingNeedsIt) {
  launch();
  f.frames(3);
  EXPECT_EQ(builds, 0);
  EXPECT_TRUE(kv::findWithTag("coin").empty());
  EXPECT_EQ(f.engine.world().deferredCount(), 1u);
}

// Switched on, the pieces are built first, then come on with their level: their hooks run in
// scene order, before the sibling made before them, and so do their frames.
TEST_F(DeferredChildren, ComingOnBuildsThemFirstAndTheyRunInSceneOrder) {
  launch();
  levels.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"build", "wall.created", "coin.created", "after.created"}));
  journal().clear();
  f.frames(1);
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"wall.begin", "coin.begin", "after.begin", "wall.frame", "coin.frame", "after.frame"}));
  EXPECT_EQ(kv::findWithTag("coin").size(), 1u);
  levels.setActive(false);
  levels.setActive(true);
  EXPECT_EQ(builds, 1);
}

// Every way of seeing below the level builds it once, before the look, so the look finds what
// an eager build would have shown; a child made under it comes after the built ones.
TEST_F(DeferredChildren, EveryLookBelowBuildsThemOnceFirst) {
  struct Look {
    const char* what;
    std::function<void(DeferredChildren&)> look;
    std::vector<std::string> children;
  };
  const std::vector<Look> looks = {
      {"its child count", [](DeferredChildren& t) { EXPECT_EQ(t.level.childCount(), 2); }, {"wall", "coin"}},
      {"a child by index", [](DeferredChildren& t) { EXPECT_EQ(t.level.child(1).name(), "coin"); }, {"wall", "coin"}},
      {"a child by name", [](DeferredChildren& t) { EXPECT_TRUE(t.level.childNamed("wall")); }, {"wall", "coin"}},
      {"a component search from above",
       [](DeferredChildren& t) { EXPECT_EQ(t.levels.findComponent(kv::ComponentKind::Text).name(), "coin"); },
       {"wall", "coin"}},
      {"a child made under it", [](DeferredChildren& t) { kv::createObject("extra", t.level); }, {"wall", "coin", "extra"}},
      {"a copy of its parent",
       [](DeferredChildren& t) {
         const kv::Object copy = kv::instantiate(t.levels, {}, {});
         EXPECT_EQ(t.childNames(copy.child(0)), (std::vector<std::string>{"wall", "coin"}));
       },
       {"wall", "coin"}},
  };
  launch();
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    kv::loadScene(0);
    f.frames(1);
    builds = 0;
    l.look(*this);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(childNames(level), l.children);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(level.child(0).activeInHierarchy()) << "built, the level still sleeps";
  }
}

TEST_F(DeferredChildren, ABuilderOfAnObjectGoneOrOfASceneLeftNeverRuns) {
  launch();
  kv::destroy(level);
  f.frames(1);
  EXPECT_EQ(f.engine.world().deferredCount(), 0u);
  levels.setActive(true);
  EXPECT_EQ(builds, 0);

  kv::loadScene(0);
  f.frames(1);
  EXPECT_EQ(f.engine.world().deferredCount(), 1u);  // the new scene's level
  const kv::Object left = level;
  kv::loadScene(0);
  f.frames(1);
  EXPECT_FALSE(left);
  EXPECT_EQ(f.engine.world().deferredCount(), 1u);
  EXPECT_EQ(builds, 0);
}

// A builder that throws (a bug in it) goes out through the call that needed it, once; the
// world goes on making objects and running their hooks.
TEST_F(DeferredChildren, ABuilderThatThrowsLeavesTheWorldWorking) {
  launch();
  const kv::Object broken = kv::createObject("broken", levels);
  kv::deferChildren(broken, [](kv::Object) { throw std::runtime_error("no such piece"); });
  EXPECT_THROW(broken.childCount(), std::runtime_error);
  EXPECT_EQ(broken.childCount(), 0) << "its builder is gone with the throw";
  probe(kv::createObject("later"), "later");
  EXPECT_EQ(journal().size(), 1u) << "its onCreated ran: the world was not left building";
}

// An object already on has nothing to wait for: its children are made at once, hooks and all.
TEST_F(DeferredChildren, AnObjectAlreadyOnIsBuiltAtOnce) {
  launch();
  const kv::Object awake = kv::createObject("awake");
  kv::deferChildren(awake, [](kv::Object c) { probe(kv::createObject("piece", c), "piece"); });
  ASSERT_EQ(awake.childCount(), 1);
  EXPECT_EQ(journal().size(), 1u) << "the piece's onCreated, run as it was made under an object on";
  EXPECT_EQ(f.engine.world().deferredCount(), 1u);  // level A's only
}

}  // namespace
