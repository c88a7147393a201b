// Trigger volumes: entered once per entry by characters, moving colliders and rigid bodies; never
// blocking; exact shapes, not bounding boxes.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr UserId kVolume = 20, kOtherVolume = 21, kBox = 22, kWall = 23, kBall = 24;

class TriggerVolume : public PhysicsTest {
 protected:
  void SetUp() override { addFloor(); }
};

enum class Entrant { Character, MovingBox, MovingVolume };

struct EntryCase {
  const char* name;
  Entrant entrant;
  UserId other;  // what the entries name as having entered
};

// Something goes 6 units through a volume and comes back: two entries, each as it gets in.
TEST_F(TriggerVolume, IsEnteredOncePerEntry) {
  const EntryCase cases[] = {
      {"a character walks through a volume", Entrant::Character, kPlayer},
      {"a hazard slides through a volume", Entrant::MovingBox, kBox},
      {"a volume sweeps over a standing character", Entrant::MovingVolume, kPlayer},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& w = world;
    entries.clear();
    const bool volumeMoves = c.entrant == Entrant::MovingVolume;
    // Whatever moves is 1 wide; the volume's middle is 3 ahead of it, so they overlap while the
    // mover's offset is between 2 and 4.
    const ColliderId volume = addBox(kVolume, {1, 2, 1}, {0, 1, 3}, true, volumeMoves);
    CharacterId player{};
    ColliderId box{};
    if (c.entrant == Entrant::MovingBox) {
      box = addBox(kBox, {1, 1, 1}, {0, 0.6f, 0}, false, true);
    } else {
      player = addPlayer({0, 0, 0});
    }
    float offset = 0;
    const auto goTo = [&](float to) {
      switch (c.entrant) {
        case Entrant::Character: w.move(player, {0, 0, to - offset}, kDt); break;
        case Entrant::MovingBox: w.setPose(box, at({0, 0.6f, to})); break;
        case Entrant::MovingVolume: w.setPose(volume, at({0, 1, 3 - to})); break;
      }
      offset = to;
    };
    for (int i = 1; i <= 240; ++i) {
      const float before = offset;
      frame([&] { goTo(i <= 120 ? 0.05f * static_cast<float>(i) : 6 - 0.05f * static_cast<float>(i - 120)); });
      // What the step just saw was where the previous frame left things.
      if (i <= 120 && before < 1.99f) {
        EXPECT_EQ(entries.size(), 0u) << "entered early, at " << before;
      }
      if (i <= 120 && before > 2.01f) {
        EXPECT_EQ(entries.size(), 1u) << "at " << before;
      }
    }
    frame();
    EXPECT_EQ(entriesOf(kVolume, c.other), 2);
    EXPECT_EQ(entries.size(), 2u);
    if (player) {
      EXPECT_NEAR(position(player).z, 0.0f, 1e-3f) << "a volume blocked the character";
      w.remove(player);
    }
    if (box) w.remove(box);
    w.remove(volume);
  }
}

TEST_F(TriggerVolume, OverlapIsTestedOnTheShapesNotTheirBounds) {
  world.addCollider(kVolume, Shape::sphere(1), at({0, 1, 0}), true, false);
  // The box's corner sits inside the sphere's bounding box but outside the sphere.
  const ColliderId box = addBox(kBox, {1, 1, 1}, {1.3f, 1, 1.3f}, false, true);
  frame();
  frame();
  EXPECT_EQ(entriesOf(kVolume, kBox), 0);
  world.setPose(box, at({1.0f, 1, 1.0f}));
  frame();
  EXPECT_EQ(entriesOf(kVolume, kBox), 1);
}

TEST_F(TriggerVolume, LevelGeometryAndOtherVolumesNeverEnter) {
  // A coin spinning beside a wall, and a pickup inside a larger volume.
  const ColliderId coin = addBox(kVolume, {1, 1, 1}, {0, 1, 0}, true, true);
  addBox(kWall, {1, 3, 1}, {0.6f, 1.5f, 0});
  addBox(kOtherVolume, {3, 3, 3}, {0, 1, 0}, true, false);
  for (int i = 0; i < 10; ++i) {
    world.setPose(coin, {{0, 1, 0}, Quat::angleAxis(10.0f * static_cast<float>(i), kv::kUp)});
    frame();
  }
  EXPECT_TRUE(entries.empty());
}

// Entries of one step come in the volumes' creation order. A volume made switched off enters
// nothing until switched on; one made later in a place reserved earlier (a level's coin, made
// when its level is first played) is ordered by that place, not by when it was made.
TEST_F(TriggerVolume, EntriesComeInCreationOrderAlsoForAVolumeMadeLaterInAReservedPlace) {
  constexpr UserId kEarly = 11, kMiddle = 12, kLate = 13;
  const std::uint32_t reserved = world.reserveOrder();
  const ColliderId middle = addBox(kMiddle, {2, 2, 2}, {0, 1, 0}, true, false);
  const ColliderId off = world.addCollider(kLate, Shape::box({2, 2, 2}), at({0, 1, 0}), true, false, false);
  addPlayer({0, 0, 0});
  frame();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].triggerUserId, kMiddle) << "a volume made switched off was entered";

  world.remove(middle);
  world.addCollider(kEarly, Shape::box({2, 2, 2}), at({0, 1, 0}), true, false, true, reserved);
  world.setEnabled(off, true);
  addBox(kMiddle, {2, 2, 2}, {0, 1, 0}, true, false);
  entries.clear();
  frame();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].triggerUserId, kEarly);
  EXPECT_EQ(entries[1].triggerUserId, kLate);
  EXPECT_EQ(entries[2].triggerUserId, kMiddle);
}

TEST_F(TriggerVolume, SwitchingOffEndsTheEntrySoSwitchingBackOnEntersAgain) {
  const ColliderId volume = addBox(kVolume, {2, 2, 2}, {0, 1, 0}, true, false);
  const CharacterId player = addPlayer({0, 0, 0});
  frame();
  ASSERT_EQ(entriesOf(kVolume, kPlayer), 1);

  world.setEnabled(volume, false);
  frame();
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 1) << "a disabled volume reported an entry";
  world.setEnabled(volume, true);
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 2);

  // A dead player's capsule enters nothing; alive again inside, it has entered again.
  world.setCollisionEnabled(player, false);
  frame();
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 2);
  world.setCollisionEnabled(player, true);
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 3);
}

TEST_F(TriggerVolume, ARigidBodyFallsThroughAVolumeAndEntersIt) {
  addBox(kVolume, {2, 1, 2}, {0, 2, 0}, true, false);
  const auto ball = world.addRigidBody(kBall, Shape::sphere(0.25f), 1.0f, at({0, 4, 0}));
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(entriesOf(kVolume, kBall), 1);
  // It came to rest on the floor, not on the volume.
  EXPECT_NEAR(world.pose(ball)->position.y, 0.25f, 0.05f);
}

TEST_F(TriggerVolume, AVolumeThatGrowsOverACharacterIsEntered) {
  // A trap whose scale swells around it, as the TNT's does.
  const ColliderId trap = addBox(kVolume, {0.2f, 0.2f, 0.2f}, {0, 1, 2}, true, false);
  addPlayer({0, 0, 0});
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 0);
  ASSERT_TRUE(world.setShape(trap, Shape::box({4, 4, 4})));
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 1);
  // Shrunk away and grown back as another kind of shape: out, then in again.
  ASSERT_TRUE(world.setShape(trap, Shape::sphere(0.1f)));
  frame();
  ASSERT_TRUE(world.setShape(trap, Shape::sphere(2)));
  frame();
  EXPECT_EQ(entriesOf(kVolume, kPlayer), 2);
}

TEST_F(TriggerVolume, ARemovedColliderLeavesNoTrace) {
  addBox(kVolume, {2, 2, 2}, {0, 1, 0}, true, false);
  const ColliderId first = addBox(kBox, {1, 1, 1}, {0, 1, 0}, false, true);
  frame();
  ASSERT_EQ(entriesOf(kVolume, kBox), 1);
  world.remove(first);
  // A newcomer in the same slot, in the same place, has entered on its own account.
  addBox(kBox, {1, 1, 1}, {0, 1, 0}, false, true);
  frame();
  EXPECT_EQ(entriesOf(kVolume, kBox), 2);
}

}  // namespace
}  // namespace physics_test
