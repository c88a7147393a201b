// A headless game driven by the runner, over a small scene of the test's own: after `start`
// the scene builder is swapped for the test's, so every later load builds that scene.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "app/session/game_session.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/registry.h"

// A behaviour with one field of every kind scripts read, and operations of every argument kind.
class RunnerProbe : public kv::BehaviourOf<RunnerProbe> {
 public:
  static constexpr std::string_view kClassName = "RunnerProbe";
  static inline kv::Ref<RunnerProbe> instance;
  static inline float shared = 1.5f;

  std::int32_t count = 3;
  float ratio = 0.25f;
  bool flag = true;
  std::string label = "hello";
  kv::Object target;
  std::vector<kv::Object> items;
  kv::AudioClip clip;
  std::vector<kv::AudioClip> clips;
  bool claimsInstance = true;
  // what the operations and the frames saw
  std::int32_t bumps = 0;
  std::int32_t lastInt = 0;
  float lastFloat = 0;
  std::string lastText;
  float seenH = 0, seenV = 0;
  kv::Object stick;
  std::string solidWith, volumeWith;  // the other side of the latest contacts

  void onCreated() override {
    if (claimsInstance) instance = this;
  }
  void onFrame() override {
    kv::Joystick j = stick.get<kv::Joystick>();
    seenH = j.horizontal();
    seenV = j.vertical();
  }
  void onSolidContact(kv::Object other) override { solidWith = other.name(); }
  void onVolumeEntered(kv::Object other) override { volumeWith = other.name(); }
  void Bump() { ++bumps; }
  void TakeInt(int v) { lastInt = v; }
  void TakeFloat(float v) { lastFloat = v; }
  void TakeText(std::string v) { lastText = std::move(v); }

  static void describe(kv::ClassBuilder<RunnerProbe>& c) {
    c.field("count", &RunnerProbe::count)
        .field("ratio", &RunnerProbe::ratio)
        .field("flag", &RunnerProbe::flag)
        .field("label", &RunnerProbe::label)
        .field("target", &RunnerProbe::target)
        .field("items", &RunnerProbe::items)
        .field("clip", &RunnerProbe::clip)
        .field("clips", &RunnerProbe::clips)
        .field("bumps", &RunnerProbe::bumps)
        .field("lastInt", &RunnerProbe::lastInt)
        .field("lastFloat", &RunnerProbe::lastFloat)
        .field("lastText", &RunnerProbe::lastText)
        .field("seenH", &RunnerProbe::seenH)
        .field("seenV", &RunnerProbe::seenV)
        .field("stick", &RunnerProbe::stick)
        .field("solidWith", &RunnerProbe::solidWith)
        .field("volumeWith", &RunnerProbe::volumeWith)
        .staticField("shared", &RunnerProbe::shared)
        .instanceRef("instance", &RunnerProbe::instance)
        .op("Bump", &RunnerProbe::Bump)
        .op("TakeInt", &RunnerProbe::TakeInt)
        .op("TakeFloat", &RunnerProbe::TakeFloat)
        .op("TakeText", &RunnerProbe::TakeText);
  }
};

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    // once: the class-wide value's first value is taken when the class is registered
    static const bool registered = (kv::registerClass<RunnerProbe>(), true);
    (void)registered;
  }

  // Runs script text; the failure or parse error lands in err().
  int run(const std::string& text) {
    err_.str("");
    return runner_.runText(text, "t.scn");
  }
  std::string err() const { return err_.str(); }
  std::string out() const { return out_.str(); }

  // Starts the game, then loads `build` as the scene from now on.
  void startWith(std::function<void()> build) {
    ASSERT_EQ(run("start\n"), 0) << err();
    game_.engine().setSceneBuilder(std::move(build));
    game_.engine().requestLoad(0);
    ASSERT_EQ(run("frame\n"), 0) << err();
  }

  // Roots: Box with children a[coin], "Main Camera"[wall], b[coin], "7"; b has child inner.
  // Holder carries the probe: target = Main Camera, items = [a, b], clips = [beep, hum].
  static void buildBoxScene() {
    const kv::Object box = kv::createObject("Box");
    const kv::Object a = kv::createObject("a", box);
    a.setTag("coin");
    kv::createObject("Main Camera", box).setTag("wall");
    const kv::Object b = kv::createObject("b", box);
    b.setTag("coin");
    kv::createObject("7", box);
    kv::createObject("inner", b);
    const kv::Object holder = kv::createObject("Holder");
    auto& probe = holder.addBehaviour<RunnerProbe>();
    probe.target = box.child(1);
    probe.items = {a, b};
    probe.clip = kv::AudioClip::define("runner-beep", 0.5f);
    probe.clips = {probe.clip, kv::AudioClip::define("runner-hum", 2.0f)};
  }

  session::GameSession game_{session::Options{}};
  std::ostringstream out_, err_;
  scenario::Runner runner_{game_, out_, err_};
};
