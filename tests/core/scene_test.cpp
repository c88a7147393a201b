// Scene objects: checked handles, deferred destroys, copies of templates, tags, the
// scene load and what survives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/animation.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "probe.h"

using namespace testing_support;

namespace {

// A class with an instance reference cleared at every load and a class-wide value that is not.
struct Keeper : kv::BehaviourOf<Keeper> {
  static constexpr std::string_view kClassName = "Keeper";
  // Static, so it outlives any one scene. Registering it with instanceRef in describe is what gets
  // it emptied at a load; speed, registered with staticField, keeps its value.
  static inline kv::Ref<Keeper> instance;
  static inline float speed = 50;
  void onCreated() override { instance = this; }
  static void describe(kv::ClassBuilder<Keeper>& c) { c.instanceRef("instance", &instance).staticField("speed", &speed); }
};

class Scene : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  EngineFixture f;
};

TEST_F(Scene, DestroyIsDeferredToTheEndOfTheFrameThenHandlesTestFalse) {
  kv::Object parent, child;
  f.launch([&] {
    parent = kv::createObject("parent");
    child = kv::createObject("child", parent);
    child.addComponent(kv::ComponentKind::Text);
  });
  kv::destroy(parent);
  kv::destroy(parent);  // twice: harmless
  // Destroying the parent takes the child too, but both handles stay good until the frame ends.
  EXPECT_TRUE(parent && child);
  f.frames(1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  // every read and write through a dead handle is empty and skipped
  child.setActive(true);
  child.setPosition({1, 2, 3});
  child.get<kv::Text>().setText("x");
  EXPECT_EQ(child.name(), "");
  EXPECT_EQ(child.childCount(), 0);
  EXPECT_FALSE(child.get<kv::Text>());
  EXPECT_EQ(child.behaviour<Probe>(), nullptr);
  // a new object in the freed slot is not reached by the old handle
  kv::Object fresh = kv::createObject("fresh");
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(child);
  EXPECT_FALSE(parent);
}

TEST_F(Scene, DelayedDestroyCountsGameTime) {
  kv::Object o;
  f.launch([&] { o = kv::createObject("effect"); });
  kv::destroy(o, 3.0f);
  // 179 frames of 1/60 s make about 2.98 s, just short of 3. The 500 frames at scale 0 add
  // nothing, and the one after them brings the total to 180 / 60 = 3 s.
  f.frames(179);
  EXPECT_TRUE(o);
  f.engine.setTimeScale(0);
  f.frames(500);
  EXPECT_TRUE(o);
  f.engine.setTimeScale(1);
  f.frames(1);
  EXPECT_FALSE(o);
}

TEST_F(Scene, DelayedDestroyAskedInAFrameCountsFromThatMoment) {
  // A pickup effect left in a hook with a life of 1 s, and a sequence of the same hook that
  // waits 1 s: the effect is still there when the sequence wakes, and goes that frame.
  kv::Object fx;
  Probe* p = nullptr;
  f.launch([&] {
    fx = kv::createObject("effect");
    p = &probe(kv::createObject("pickup"), "pickup");
  });
  bool effectThereAfterTheWait = false;
  p->framed = [&](Probe& self) {
    if (self.frames != 1) return;
    kv::destroy(fx, 1.0f);
    self.start([](kv::Object effect, bool* there) -> kv::TimedSequence {
      co_await kv::seconds(1);
      *there = static_cast<bool>(effect);
    }(fx, &effectThereAfterTheWait));
  };
  // The destroy is asked for inside this frame, so its 0.25 s does not count towards the life of 1
  // s. Three more frames give 0.75 s and the fifth makes 1 s. Quarters are exact in binary, so no
  // rounding can shift the frame.
  f.frames(1, 0.25f);
  f.frames(3, 0.25f);  // 0.75 s of game time since the call
  EXPECT_TRUE(fx);
  f.frames(1, 0.25f);  // 1 s
  // True because sequences resume before the destroys of the same frame; the other way round, the
  // sequence would wake to find the effect gone.
  EXPECT_TRUE(effectThereAfterTheWait);
  EXPECT_FALSE(fx);
}

TEST_F(Scene, CopyOfATemplateCopiesTheSubtreeWithComponentsAndBehaviours) {
  kv::Object templ;
  f.launch([&] {
    kv::Object templates = kv::createObject("templates");
    templates.setActive(false);  // templates sleep under an inactive root
    templ = kv::createObject("Hero", templates);
    templ.setTag("Player");
    probe(templ, "hero");
    kv::Object fx = kv::createObject("AntiWall FX", templ);
    fx.setActive(false);
    fx.setLocalPosition({0, 1, 0});
    templ.addComponent(kv::ComponentKind::Animator);
    templ.get<kv::Animator>().setFloat("Blend", 0.5f);
  });
  journal().clear();
  kv::Object copy = kv::instantiate(templ, {4, 0, 2}, kv::Quat::angleAxis(90, kv::kUp));
  // The label in the entry shows that the probe's fields were copied before the copy's onCreated
  // ran.
  EXPECT_EQ(journal(), (std::vector<std::string>{"hero.created"}));  // the copy's, not the template's
  EXPECT_NE(copy, templ);
  EXPECT_EQ(copy.name(), "Hero");
  EXPECT_TRUE(copy.compareTag("Player"));
  EXPECT_TRUE(copy.activeInHierarchy());
  // The copy is placed at the root, not beside the template, which is why it is active while the
  // template sleeps.
  EXPECT_FALSE(copy.parent());
  ASSERT_EQ(copy.childCount(), 1);
  EXPECT_FALSE(copy.childNamed("AntiWall FX").activeSelf());
  // The child's local (0, 1, 0) lies on the axis of the turn, so the 90 degrees leave it there and
  // its world x is the copy's own 4.
  EXPECT_NEAR(copy.childNamed("AntiWall FX").position().x, 4, 1e-5);
  EXPECT_FLOAT_EQ(copy.get<kv::Animator>().getFloat("Blend"), 0.5f);
  ASSERT_NE(copy.behaviour<Probe>(), nullptr);
  EXPECT_NE(copy.behaviour<Probe>(), templ.behaviour<Probe>());
}

TEST_F(Scene, TagsFindOnlyActiveObjectsAndChildrenKeepSceneOrder) {
  kv::Object level;
  f.launch([&] {
    level = kv::createObject("level");
    for (int i = 0; i < 4; ++i) kv::createObject("c" + std::to_string(i), level).setTag("coin");
    // c2 keeps index 2 when it is off, so child(3) is still c3, while the tag search skips it and
    // finds c0, c1 and c3.
    level.child(2).setActive(false);
  });
  const auto coins = kv::findWithTag("coin");
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_EQ(coins[2].name(), "c3");
  EXPECT_EQ(level.child(1).name(), "c1");
  EXPECT_EQ(level.childNamed("c3"), level.child(3));
  EXPECT_FALSE(level.child(4));
  EXPECT_FALSE(level.childNamed("nothing"));
}

TEST_F(Scene, LoadClearsInstanceReferencesKeepsClassWideValuesAndTheTimeScale) {
  kv::registerClass<Keeper>();
  int builds = 0;
  bool sawEmptyInstanceWhileBuilding = false;
  f.launch([&] {
    ++builds;
    // Written on each build, so the value checked below comes from the second one: the reference
    // was emptied before the builder ran, not merely replaced by the new keeper.
    sawEmptyInstanceWhileBuilding = !Keeper::instance;
    kv::createObject("keeper").addBehaviour<Keeper>();
  });
  ASSERT_TRUE(Keeper::instance);
  kv::Object firstKeeper = Keeper::instance.object();
  Keeper::speed = 20;
  // The load goes through although game time stands still: it waits for the end of a frame, not
  // for seconds.
  kv::time::setScale(0);
  kv::loadScene(0);
  EXPECT_TRUE(Keeper::instance);  // the load waits for the end of the frame
  f.frames(1);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(sawEmptyInstanceWhileBuilding);
  // The launch counts as a load too: 1 for it and 1 for loadScene.
  EXPECT_EQ(f.engine.sceneLoads(), 2);
  EXPECT_FALSE(firstKeeper);
  EXPECT_TRUE(Keeper::instance);
  EXPECT_NE(Keeper::instance.object(), firstKeeper);
  EXPECT_FLOAT_EQ(Keeper::speed, 20);
  EXPECT_FLOAT_EQ(kv::time::scale(), 0);
}

TEST_F(Scene, ButtonsCallBoundOperationsOnlyWhenActiveAndInteractable) {
  kv::registerClass<Probe>();
  Probe* target = nullptr;
  kv::Object button;
  f.launch([&] {
    target = &probe(kv::createObject("menu"), "menu");
    button = kv::createObject("level 3");
    button.addComponent(kv::ComponentKind::Button);
    kv::Binding b;
    b.target = target->object();
    b.className = "Probe";
    b.operation = "Add";
    // Says which stored argument the click passes on: here intArg, so Add receives 3.
    b.arg = kv::Binding::Arg::Int;
    b.intArg = 3;
    button.get<kv::Button>().bind(b);
  });
  std::string why;
  EXPECT_TRUE(button.get<kv::Button>().click(&why));
  EXPECT_EQ(target->counter, 3);
  button.get<kv::Button>().setInteractable(false);
  EXPECT_FALSE(button.get<kv::Button>().click(&why));
  EXPECT_EQ(why, "button level 3 is not interactable");
  button.get<kv::Button>().setInteractable(true);
  button.setActive(false);
  EXPECT_FALSE(button.get<kv::Button>().click(&why));
  EXPECT_EQ(target->counter, 3);
}

TEST_F(Scene, WorldTransformsComposeThroughParents) {
  kv::Object parent, child;
  f.launch([&] {
    parent = kv::createObject("parent");
    parent.setPosition({10, 0, 0});
    parent.setRotation(kv::Quat::angleAxis(90, kv::kUp));
    child = kv::createObject("child", parent);
    child.setLocalPosition({0, 0, 1});
  });
  const kv::Vec3 p = child.position();
  // The parent's 90 degrees about up turn the local (0, 0, 1) into (1, 0, 0); adding its position
  // (10, 0, 0) gives x = 11 and z = 0.
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // setPosition takes a world position and has to undo the parent's transform: the local offset
  // becomes about (3, 5, 0), which the turn maps to (0, 5, -3) from the parent.
  child.setPosition({10, 5, -3});
  EXPECT_NEAR(child.position().y, 5, 1e-5);
  EXPECT_NEAR(child.position().z, -3, 1e-5);
}

// The world transform is composed in one walk down from the root. It must give the very same
// floats as composing parent by parent (what the physics, the cameras and saved positions were
// measured with), also past the depth the walk keeps without allocating.
TEST_F(Scene, WorldTransformMatchesParentByParentCompositionBitForBit) {
  std::vector<kv::Object> chain;
  f.launch([&] {
    kv::Object parent;
    for (int i = 0; i < 40; ++i) {
      const kv::Object o = kv::createObject("link " + std::to_string(i), parent);
      const float t = static_cast<float>(i);
      o.setLocalPosition({0.3f * t - 1.7f, 0.11f * t, 2.9f - 0.07f * t});
      o.setLocalRotation(kv::Quat::angleAxis(13.0f + 7.0f * t, kv::normalized(kv::Vec3{1, 2.0f + t, -0.5f})));
      o.setLocalScale({1.0f + 0.013f * t, 0.97f, i % 3 == 0 ? -1.1f : 1.05f});
      chain.push_back(o);
      parent = o;
    }
  });
  engine::World& world = f.engine.world();
  // The first link has no parent, so its local values are its world values and start the running
  // result.
  kv::Vec3 position = world.get(chain[0].id())->localPosition;
  kv::Quat rotation = world.get(chain[0].id())->localRotation;
  kv::Vec3 scale = world.get(chain[0].id())->localScale;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const engine::ObjectRecord& r = *world.get(chain[i].id());
    if (i > 0) {
      // Position comes first: it needs the parent's rotation and scale, which the next two lines
      // overwrite with this link's own.
      position = position + rotation.rotate({r.localPosition.x * scale.x, r.localPosition.y * scale.y, r.localPosition.z * scale.z});
      rotation = rotation * r.localRotation;
      scale = {scale.x * r.localScale.x, scale.y * r.localScale.y, scale.z * r.localScale.z};
    }
    const engine::WorldTransform t = world.worldTransform(chain[i].id());
    SCOPED_TRACE("depth " + std::to_string(i));
    // EXPECT_EQ compares floats exactly. Doing the float operations in another order can change
    // the last bits, which EXPECT_NEAR would let through.
    EXPECT_EQ(t.position.x, position.x);
    EXPECT_EQ(t.position.y, position.y);
    EXPECT_EQ(t.position.z, position.z);
    EXPECT_EQ(t.rotation.w, rotation.w);
    EXPECT_EQ(t.rotation.x, rotation.x);
    EXPECT_EQ(t.scale.y, scale.y);
    EXPECT_EQ(t.scale.z, scale.z);
    // The calls that return one part alone must agree with the full transform to the bit, at each
    // depth.
    const kv::Vec3 alone = world.worldPosition(chain[i].id());
    EXPECT_EQ(alone.x, position.x);
    EXPECT_EQ(alone.z, position.z);
    const kv::Quat turned = world.worldRotation(chain[i].id());
    EXPECT_EQ(turned.y, rotation.y);
    EXPECT_EQ(world.worldScale(chain[i].id()).x, scale.x);
  }
  kv::destroy(chain[0]);
  f.frames(1);
  // Destroying the first link takes the whole chain with it, and a dead id gets the neutral
  // transform: position 0, scale 1.
  const engine::WorldTransform gone = world.worldTransform(chain[5].id());
  EXPECT_EQ(gone.position.x, 0);
  EXPECT_EQ(gone.scale.x, 1);
}

}  // namespace
