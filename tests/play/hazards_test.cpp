// The moving level objects on the real scene: the shared spin of blades and coins, the
// spike cycle, and the pickup that leaves an effect behind.
#include <memory>
#include <ostream>

#include "engine/core/engine.h"
#include "play_session.h"
#include "player/PowerUp.h"
#include "player/rotateBlade.h"

namespace playtest {
namespace {

// The level files are written once per suite and shared by its tests through a static pointer,
// while each test selects the folder again in its own SetUp. The suites derived from this fixture
// inherit both hooks, so each writes its own set before its first test.
class Hazards : public PlaySession {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<LevelFolder>("hazards");
    folder_->write(0, {"#########", "#S.t...G#", "#########"});
    folder_->write(1, {"#########", "#S.c.b.G#", "#########"});  // a blade begins last
    folder_->write(2, {"#########", "#S.b.c.G#", "#########"});  // a coin begins last
    folder_->write(3, {"#########", "#S.o...G#", "#########"});  // a one-time coin only
    folder_->write(4, {"#########", "#S..m..G#", "#########"});
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override { useLevels(folder_->path()); }

  // Looks only at the direct children of the level's container and returns the first match. A
  // missing tag records a failure without ending the test, and the caller goes on with an empty
  // object.
  kv::Object tagged(int level, const char* tag) {
    const kv::Object container = record().levels.child(level);
    for (int i = 0; i < container.childCount(); ++i)
      if (container.child(i).compareTag(tag)) return container.child(i);
    ADD_FAILURE() << "no " << tag << " in level " << level;
    return {};
  }

  static inline std::unique_ptr<LevelFolder> folder_;
};

struct SpinCase {
  int level;
  float speed;
  // GoogleTest finds this by argument lookup and prints the level in place of raw bytes when a
  // case is reported.
  friend void PrintTo(const SpinCase& c, std::ostream* os) { *os << "level " << c.level; }
};

class SharedSpin : public Hazards, public ::testing::WithParamInterface<SpinCase> {};

// Levels 1 and 2 hold the same two kinds of object in opposite order, so the expected speed
// follows whichever begins last: 20 after a blade, 50 after a coin.
TEST_P(SharedSpin, LastRotatingObjectToBeginSetsTheSpeedForAll) {
  const SpinCase c = GetParam();
  play(c.level);
  EXPECT_FLOAT_EQ(rotateBlade::speed, c.speed);
  const char* tags[] = {"rb", "coin", "CoinFirsts"};
  for (const char* tag : tags) {
    const kv::Object container = record().levels.child(c.level);
    for (int i = 0; i < container.childCount(); ++i) {
      const kv::Object o = container.child(i);
      if (!o.compareTag(tag)) continue;
      const kv::Quat before = o.rotation();
      frames(30);
      // The speed is in degrees per second and 30 frames are half a second, so 20 turns an object
      // by 10 degrees and 50 by 25. The starting rotation is read afresh for each object because
      // the frames run for the earlier ones have turned it too.
      EXPECT_NEAR(kv::angleBetween(before, o.rotation()), c.speed * 0.5f, 0.05f) << tag;
      EXPECT_NEAR(kv::dot(o.rotation().up(), kv::kUp), 1.0f, 1e-4f) << "about its own up axis";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SharedSpin, ::testing::Values(SpinCase{1, 20}, SpinCase{2, 50}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(Hazards, OtherRotatingObjectsKeepWhateverSpeedIsShared) {
  launch();
  // Set before the level is entered, so a write by the one-time coin as it begins would show. 33
  // differs from both 20 and 50, the speeds that blades and coins set.
  rotateBlade::speed = 33;
  enterPlay(3);
  frames(1);
  EXPECT_FLOAT_EQ(rotateBlade::speed, 33);
  const kv::Object coin = tagged(3, "CoinFirsts");
  const kv::Quat before = coin.rotation();
  frames(60);
  EXPECT_NEAR(kv::angleBetween(before, coin.rotation()), 33, 0.05f);
}

// The speed is a static member, not part of any scene object, so loading the scene again does not
// reset it. For the same reason a value set in one test is still there for the next in the same
// process.
TEST_F(Hazards, SharedSpeedSurvivesAReload) {
  play(1);
  ASSERT_FLOAT_EQ(rotateBlade::speed, 20);
  kv::loadScene(0);
  frames(2);
  EXPECT_FLOAT_EQ(rotateBlade::speed, 20);
}

// Rest 1.5 s, down 2 units in 2 s, up in 2 s, rest 3 s at the top, down again: eased in and out.
TEST_F(Hazards, SpikesSinkAndRiseWithRests) {
  play(4);
  const kv::Object spikes = tagged(4, "spiky");
  const kv::Vec3 rest = spikes.position();
  struct Sample {
    float at;      // seconds after the set-up frame
    float offset;  // height below the rest height
  };
  // The second descent starts at 8.5 s and the third at 15.5 s, so the cycle repeats every 7 s: 2
  // down, 2 up, 3 at rest. Halfway through each stroke the offset is -1, since the easing is the
  // same at both ends.
  const Sample timeline[] = {{1.0f, 0}, {1.5f, 0},  {2.5f, -1},  {3.5f, -2}, {4.5f, -1}, {5.5f, 0},   {7.0f, 0},
                             {8.5f, 0}, {9.5f, -1}, {10.5f, -2}, {12.5f, 0}, {15.5f, 0}, {16.5f, -1}, {17.5f, -2}};
  float now = 0;
  for (const Sample& s : timeline) {
    // Runs only the frames since the previous sample. Adding 0.5 rounds to the nearest frame, so a
    // product that lands just under 30 still gives 30 rather than 29.
    frames(static_cast<int>((s.at - now) * 60 + 0.5f));
    now = s.at;
    const kv::Vec3 p = spikes.position();
    EXPECT_NEAR(p.y - rest.y, s.offset, 0.01f) << "at " << s.at << " s";
    EXPECT_FLOAT_EQ(p.x, rest.x);
    EXPECT_FLOAT_EQ(p.z, rest.z);
  }
}

class Pickups : public Hazards {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, because it selects the level folder that play(1) then loads
    // from.
    Hazards::SetUp();
    play(1);
    // The template sits under the Templates root, so it is not a root itself and effects() does
    // not count it. Only a copy left at the top level of the scene is counted.
    effect_ = kv::createObject("Sparkle", kv::findRoot("Templates"));
    pickup_ = kv::createObject("Pickup");
    pickup_.setPosition({5, 1, 7});
    pickup_.setRotation(kv::Quat::euler(0, 70, 0));
    pickup_.add<kv::Collider>().setSphere(0.5f, {}, true);
    pickup_.addBehaviour<PowerUp>().pickupEffect = effect_;
  }
  // Hands the contact straight to the engine, so the other object need not overlap the pickup,
  // then runs one frame before the caller checks the outcome.
  void enter(kv::Object other) {
    game().engine().deliverContact({engine::ContactEvent::Kind::Volume, pickup_.id(), other.id()});
    frames(1);
  }
  int effects() {
    int n = 0;
    for (const kv::Object& r : kv::roots()) n += r.name() == "Sparkle";
    return n;
  }
  kv::Object effect_, pickup_;
};

TEST_F(Pickups, PlayerTakesItAndLeavesTheEffect) {
  enter(record().player);
  EXPECT_FALSE(pickup_.alive());
  ASSERT_EQ(effects(), 1);
  for (const kv::Object& r : kv::roots())
    if (r.name() == "Sparkle") {
      EXPECT_FLOAT_EQ(r.position().x, 5);
      EXPECT_FLOAT_EQ(r.position().z, 7);
      EXPECT_NEAR(kv::angleBetween(r.rotation(), kv::Quat::euler(0, 70, 0)), 0, 0.01f) << "the pickup's own rotation";
      EXPECT_TRUE(r.activeInHierarchy());
    }
}

// The crate arrives through the same kind of contact as the player, so only who enters differs
// between the two tests.
TEST_F(Pickups, AnythingElseLeavesItAlone) {
  const kv::Object crate = kv::createObject("Crate");
  crate.add<kv::Collider>().setBox({1, 1, 1});
  enter(crate);
  EXPECT_TRUE(pickup_.alive());
  EXPECT_EQ(effects(), 0);
}

}  // namespace
}  // namespace playtest
