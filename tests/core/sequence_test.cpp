// Timed sequences: synchronous first step, waits on game time, ownership by the object.
#include <gtest/gtest.h>

#include "fixture.h"
#include "probe.h"

using namespace testing_support;

namespace {

// Everything before the first co_await runs inside start(), so "step 1" is recorded before start()
// returns. The coroutine keeps the raw pointer across its waits, so the vector must stay alive
// while it can still resume.
kv::TimedSequence steps(std::vector<std::string>* out, double wait) {
  out->push_back("step 1");
  co_await kv::seconds(wait);
  out->push_back("step 2");
  co_await kv::nextFrame();
  out->push_back("step 3");
}

// Has no exit of its own, so it ends only when stopped from outside. The count is one for start()
// plus one for each frame that resumes it.
kv::TimedSequence everyFrame(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await kv::nextFrame();
  }
}

class Sequences : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    f.launch([this] {
      owner = kv::createObject("owner");
      p = &probe(owner, "p");
    });
  }
  EngineFixture f;
  kv::Object owner;
  Probe* p = nullptr;
  std::vector<std::string> out;
};

TEST_F(Sequences, StartedInBeginRunsItsFirstStepInsideTheCall) {
  bool sawFirstStep = false;
  p->begun = [&](Probe& self) {
    self.start(steps(&out, 1.0));
    // Checked here because a look after the frame could not tell whether start() or a later resume
    // ran the step.
    sawFirstStep = out.size() == 1;
  };
  f.frames(1);
  EXPECT_TRUE(sawFirstStep);
}

TEST_F(Sequences, WaitCountsGameTimeAndStandsStillAtScaleZero) {
  p->start(steps(&out, 0.5));
  f.frames(29);  // 29/60 s: not yet
  EXPECT_EQ(out.size(), 1u);
  f.engine.setTimeScale(0);
  // At scale 1 these 600 frames would be 10 s, far past the 0.5 s wait.
  f.frames(600);
  EXPECT_EQ(out.size(), 1u);
  f.engine.setTimeScale(1);
  f.frames(1);  // 30/60 s
  EXPECT_EQ(out, (std::vector<std::string>{"step 1", "step 2"}));
  // Step 2 ends in nextFrame(), so step 3 needs a frame of its own.
  f.frames(1);
  EXPECT_EQ(out.size(), 3u);
}

TEST_F(Sequences, ZeroWaitEndsOnTheNextFrame) {
  p->start(steps(&out, 0.0));
  f.frames(1);
  // Even a zero wait suspends: "step 2" comes with the first frame, and "step 3" would need a
  // second.
  EXPECT_EQ(out.size(), 2u);
}

struct OwnershipCase {
  const char* name;
  std::function<void(kv::Object owner, Probe& p, kv::Object parent, kv::SequenceHandle h)> act;
  bool keepsRunning;
  int ticksAfterThreeFrames;  // 3 when it ended at once; a destroy lands at the end of the frame
};

TEST(SequenceOwnership, DeactivationAndDestructionStopButDisablingDoesNot) {
  const OwnershipCase cases[] = {
      {"behaviour disabled", [](kv::Object, Probe& p, kv::Object, kv::SequenceHandle) { p.setEnabled(false); }, true, 6},
      {"object deactivated", [](kv::Object o, Probe&, kv::Object, kv::SequenceHandle) { o.setActive(false); }, false, 3},
      {"parent deactivated", [](kv::Object, Probe&, kv::Object parent, kv::SequenceHandle) { parent.setActive(false); }, false,
       3},
      {"object destroyed", [](kv::Object o, Probe&, kv::Object, kv::SequenceHandle) { kv::destroy(o); }, false, 4},
      {"stopped through the handle", [](kv::Object, Probe&, kv::Object, kv::SequenceHandle h) { kv::Behaviour::stop(h); }, false,
       3},
  };
  for (const OwnershipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, so a destroyed or inactive object cannot affect the next one.
    EngineFixture f;
    kv::Object parent, owner;
    Probe* p = nullptr;
    f.launch([&] {
      parent = kv::createObject("parent");
      owner = kv::createObject("owner", parent);
      p = &probe(owner, "p");
    });
    int ticks = 0;
    kv::SequenceHandle h = p->start(everyFrame(&ticks));
    // Three ticks by now: one from start() and two from these frames. A sequence that keeps
    // running reaches 6 after the next three.
    f.frames(2);
    c.act(owner, *p, parent, h);
    f.frames(3);
    EXPECT_EQ(h.running(), c.keepsRunning);
    EXPECT_EQ(ticks, c.ticksAfterThreeFrames);
    // reactivation does not bring a stopped sequence back
    parent.setActive(true);
    owner.setActive(true);
    f.frames(2);
    // The survivor adds one tick for each of the two frames, 6 + 2 = 8, though its behaviour is
    // still disabled.
    EXPECT_EQ(ticks, c.keepsRunning ? 8 : c.ticksAfterThreeFrames);
  }
}

TEST_F(Sequences, StoppingItselfEndsAtItsNextWaitAndStoppingTwiceIsHarmless) {
  kv::SequenceHandle self;
  auto selfStopping = [](kv::SequenceHandle* h, std::vector<std::string>* o) -> kv::TimedSequence {
    co_await kv::nextFrame();
    h->stop();
    o->push_back("after stop");
    co_await kv::nextFrame();
    o->push_back("never");
  };
  // The handle is assigned only once start() returns. The body therefore waits a frame before
  // using it; a stop() ahead of that wait would act on an empty handle.
  self = p->start(selfStopping(&self, &out));
  f.frames(3);
  EXPECT_EQ(out, (std::vector<std::string>{"after stop"}));
  EXPECT_FALSE(self.running());
  self.stop();
  kv::SequenceHandle{}.stop();
}

TEST_F(Sequences, SequenceThatThrowsIsLoggedAndEnds) {
  auto thrower = []() -> kv::TimedSequence {
    co_await kv::nextFrame();
    throw std::runtime_error("bad step");
  };
  kv::SequenceHandle h = p->start(thrower());
  f.frames(2);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(f.log.contains("Probe sequence failed: bad step"));
}

TEST_F(Sequences, SceneLoadDiscardsEverySequence) {
  int ticks = 0;
  kv::SequenceHandle h = p->start(everyFrame(&ticks));
  f.engine.requestLoad(0);
  f.frames(1);
  EXPECT_FALSE(h.running());
  // Read after the load frame, so the test holds whether or not the sequence ticked during it.
  const int before = ticks;
  f.frames(3);
  EXPECT_EQ(ticks, before);
}

}  // namespace
