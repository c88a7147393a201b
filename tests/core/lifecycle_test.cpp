// The behaviour life cycle: creation order, first frames, activation, enabled flag, hooks
// that throw, quit.
#include <gtest/gtest.h>

#include "engine/core/physics_backend.h"
#include "fixture.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "probe.h"

using namespace testing_support;

namespace {

// Each test gets a new fixture object and so a new engine, but the journal is one static vector
// for the whole process: without the clearing in SetUp a test would find the entries of the one
// before.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  EngineFixture f;
};

TEST_F(Lifecycle, SceneLoadCreatesActiveBehavioursParentFirstThenBeginsBeforeFirstFrame) {
  kv::Object hidden;
  f.launch([&] {
    kv::Object root = kv::createObject("root");
    probe(root, "root");
    kv::Object child = kv::createObject("child", root);
    probe(child, "child");
    hidden = kv::createObject("hidden", root);
    probe(hidden, "hidden");
    // Switched off after its probe is attached but before the builder returns. The creation hooks
    // wait for the builder to finish, so "hidden" has no entry in the list checked below.
    hidden.setActive(false);
  });
  EXPECT_EQ(journal(), (std::vector<std::string>{"root.created", "child.created"}));
  f.frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"root.created", "child.created", "root.begin", "child.begin", "root.frame",
                                                  "child.frame"}));
  // Activation runs onCreated inside the call; onBegin waits for the next frame.
  journal().clear();
  hidden.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hidden.created"}));
  journal().clear();
  f.frames(1);
  // hidden.begin stands ahead of root.frame although hidden is last in scene order: the begins due
  // in a frame run before its first onFrame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"hidden.begin", "root.frame", "child.frame", "hidden.frame"}));
}

TEST_F(Lifecycle, CreatedRunsOnceAcrossReactivationAndNotOnObjectsSwitchedOffMeanwhile) {
  kv::Object a, b;
  f.launch([&] {
    a = kv::createObject("a");
    b = kv::createObject("b");
    probe(b, "b");
    // a's creation switches b off before b is reached: b must not be created.
    probe(a, "a").created = [&](Probe&) { b.setActive(false); };
  });
  // b's probe was attached first, yet a comes first: creation follows scene order. a's callback is
  // set after probe() returns and still fires, because the hooks wait for the builder's end.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.created"}));
  a.setActive(false);
  a.setActive(true);
  b.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.created", "b.created"}));
}

TEST_F(Lifecycle, DisabledBehaviourBeginsOnlyWhenEnabledAndInactiveObjectsRunNothing) {
  Probe* p = nullptr;
  kv::Object o;
  f.launch([&] {
    o = kv::createObject("o");
    p = &probe(o, "p");
    // A disabled behaviour still gets onCreated, as its object is active; onBegin and onFrame are
    // held back until it is enabled.
    p->setEnabled(false);
  });
  f.frames(2);
  EXPECT_EQ(p->frames, 0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"p.created"}));
  p->setEnabled(true);
  f.frames(1);
  EXPECT_EQ(p->frames, 1);
  o.setActive(false);
  f.frames(3);
  EXPECT_EQ(p->frames, 1);
}

TEST_F(Lifecycle, ThrowingHookIsLoggedWithClassAndHookAndTheFrameGoesOn) {
  Probe* bad = nullptr;
  Probe* good = nullptr;
  f.launch([&] {
    bad = &probe(kv::createObject("bad"), "bad");
    bad->throwOnFrame = true;
    good = &probe(kv::createObject("good"), "good");
  });
  f.frames(2);
  // "bad" comes before "good" in the scene and throws in both frames, so a count of 2 shows that
  // neither throw cut its frame short.
  EXPECT_EQ(good->frames, 2);
  EXPECT_TRUE(f.log.contains("Probe.onFrame failed: boom"));
}

TEST_F(Lifecycle, ContactsReachBothSidesAndQuitReachesEveryLiveBehaviourOnce) {
  kv::Object a, b;
  f.launch([&] {
    a = kv::createObject("hero");
    probe(a, "hero");
    b = kv::createObject("wall");
    probe(b, "wall");
  });
  f.frames(1);
  journal().clear();
  // The first object named in the event gets its hook first, then the second: {b, a} gives
  // wall.volume:hero and then hero.volume:wall.
  f.engine.deliverContact({engine::ContactEvent::Kind::Volume, b.id(), a.id()});
  f.engine.deliverContact({engine::ContactEvent::Kind::Solid, a.id(), b.id()});
  EXPECT_EQ(journal(), (std::vector<std::string>{"wall.volume:hero", "hero.volume:wall", "hero.solid:wall", "wall.solid:hero"}));
  journal().clear();
  f.engine.quit();
  f.engine.quit();
  EXPECT_EQ(journal(), (std::vector<std::string>{"hero.quit", "wall.quit"}));
}

TEST_F(Lifecycle, FrameOrderIsInputBeginFrameSequencesTweensDestroysLoad) {
  // One frame: a behaviour begins and runs its frame, its sequence resumes after every
  // onFrame, its tween moves after the sequence, and the destroy it asked for happens last.
  kv::Object mover;
  std::vector<std::string> order;
  f.launch([&] {
    mover = kv::createObject("mover");
    Probe& p = probe(mover, "p");
    p.begun = [&](Probe& self) {
      // The coroutine takes its pointer and handle as parameters, which are copied into its own
      // frame. Captures would live in the lambda object, which is gone at the end of this
      // statement, before the sequence resumes.
      self.start([](std::vector<std::string>* out, kv::Object m) -> kv::TimedSequence {
        co_await kv::nextFrame();
        out->push_back("sequence x=" + std::to_string(static_cast<int>(m.position().x)));
      }(&order, mover));
      kv::tween::moveTo(mover, {10, 0, 0}, 0.0f);
    };
    p.framed = [&](Probe& self) {
      order.push_back("frame " + std::to_string(self.frames));
      if (self.frames == 2) kv::destroy(kv::createObject("doomed"));
    };
  });
  f.frames(2);
  // x=0 proves the order: the tween lasts no time and was made in frame 1, yet in frame 2 the
  // sequence still reads the starting position. The tween step comes after it and puts the mover
  // at 10.
  EXPECT_EQ(order, (std::vector<std::string>{"frame 1", "frame 2", "sequence x=0"}));
  EXPECT_FLOAT_EQ(mover.position().x, 10);
  EXPECT_FALSE(kv::findRoot("doomed"));
}

// Stands in for the physics: reports one trigger entry when armed.
class ScriptedPhysics : public engine::PhysicsBackend {
 public:
  engine::ContactEvent contact;
  bool armed = false;
  void moveCharacter(kv::ObjectId, kv::Vec3, float) override {}
  void step(float, std::vector<engine::ContactEvent>& events) override {
    journal().push_back("physics");
    if (armed) events.push_back(contact);
    armed = false;
  }
  void enabledChanged(kv::ObjectId, kv::ComponentKind) override {}
  void shapeChanged(kv::ObjectId, kv::ComponentKind) override {}
  void addTorque(kv::ObjectId, kv::Vec3) override {}
  void componentRemoved(kv::ObjectId id, kv::ComponentKind, engine::Component&) override {
    // Needs the object's record to be live still when the removal is reported: a dead handle has
    // an empty name, and the entry would lose it.
    journal().push_back("removed " + kv::Object(id).name());
  }
};

// Sees the start of the frame and the end of the animators' step, and the scene going.
class Watcher : public engine::FrameSystem {
 public:
  kv::Object hero;
  void beforeFrame(float) override { journal().push_back(std::string("input escape=") + (kv::input::keyDown(kv::Key::Escape) ? "1" : "0")); }
  // The animator clears a trigger when it takes it, so pending or taken tells whether the
  // animators have stepped yet. The tween's callback asks the same question earlier in the frame.
  void afterFrame(float) override {
    journal().push_back(std::string("after animators: death ") + (hero.get<kv::Animator>().isTriggerSet("death") ? "pending" : "taken"));
  }
  void sceneUnloaded() override { journal().push_back("unloaded"); }
};

TEST_F(Lifecycle, EveryStepOfAFrameRunsInItsDocumentedPlace) {
  ScriptedPhysics physics;
  Watcher watcher;
  f.engine.setPhysics(&physics);
  f.engine.addSystem(&watcher);
  kv::Object late, doomed;
  bool built = false;
  f.launch([&] {
    // The builder runs at launch and again for loadScene(0). The second run leaves just a journal
    // entry, so the rebuilt scene adds no hooks of its own to the list.
    if (built) {
      journal().push_back("scene built again");
      return;
    }
    built = true;
    Probe& p = probe(kv::createObject("p"), "p");
    watcher.hero = kv::createObject("hero");
    kv::ClipGraph clips = kv::singleClip("standing", kv::Motion::Still);
    clips.states.push_back(kv::clipState("fallen", kv::Motion::Topple));
    clips.transitions.push_back({kv::ClipTransition::kAnyState, 1, kv::ClipTransition::When::Trigger, "death"});
    watcher.hero.add<kv::Animator>().setClips(clips);
    doomed = kv::createObject("doomed");
    // Without a component the object would go without a call to componentRemoved, and the journal
    // could not show when.
    doomed.add<kv::Text>();
    late = kv::createObject("late");
    probe(late, "late");
    late.setActive(false);
    p.begun = [&](Probe& self) {
      self.start([]() -> kv::TimedSequence {
        co_await kv::nextFrame();
        journal().push_back("sequence");
      }());
      kv::tween::moveTo(self.object(), {1, 0, 0}, 0).onComplete([&] {
        journal().push_back(std::string("tween done: death ") + (watcher.hero.get<kv::Animator>().isTriggerSet("death") ? "pending" : "taken"));
      });
    };
    p.framed = [&](Probe& self) {
      // Frame 1 starts the sequence and the tween; the trigger, the destroy and the load are asked
      // for in frame 2, whose steps are compared below.
      if (self.frames != 2) return;
      watcher.hero.get<kv::Animator>().setTrigger("death");
      kv::destroy(doomed);
      kv::loadScene(0);
    };
  });
  f.frames(1);
  // between frames: a key goes down, an object wakes and is touched by the next step
  late.setActive(true);
  f.engine.input().pressKey(kv::Key::Escape);
  physics.contact = {engine::ContactEvent::Kind::Volume, late.id(), watcher.hero.id()};
  physics.armed = true;
  journal().clear();
  f.frames(1);
  // The contact reaches late before its onBegin, because physics steps ahead of the begins. hero
  // has no Probe, so its side writes nothing. "removed doomed" is the destroy step; "removed hero"
  // is the old scene going in the load, before sceneUnloaded and the new build.
  EXPECT_EQ(journal(), (std::vector<std::string>{
                           "input escape=1", "physics", "late.volume:hero", "late.begin", "p.frame", "late.frame", "sequence",
                           "tween done: death pending", "after animators: death taken", "removed doomed", "removed hero",
                           "unloaded", "scene built again"}));
  // physics is a local of this test and dies before the fixture's engine, so the engine has to let
  // go of the pointer first.
  f.engine.setPhysics(nullptr);
}

TEST_F(Lifecycle, RegistryBindsFieldsAndOperationsByName) {
  kv::registerClass<Probe>();
  Probe* p = nullptr;
  f.launch([&] { p = &probe(kv::createObject("o"), "x"); });
  const kv::ClassInfo* info = kv::findClass("Probe");
  ASSERT_NE(info, nullptr);
  // The argument travels as std::int64_t and becomes the int that Add takes; 5 here and 1 from
  // Bump make the 6 below.
  info->operation("Add")->call(*p, std::int64_t{5});
  info->operation("Bump")->call(*p, {});
  EXPECT_EQ(p->counter, 6);
  EXPECT_EQ(std::get<std::int64_t>(info->field("counter")->get(*p)), 6);
  EXPECT_TRUE(info->field("label")->set(*p, std::string("renamed")));
  EXPECT_EQ(p->label, "renamed");
  EXPECT_EQ(info->field("missing"), nullptr);
}

}  // namespace
