// Solid contacts of the character's capsule: begun by its own moves or by obstacles moving onto
// it, reported once per touch, never by what is switched off.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr UserId kWall = 10, kHazard = 11, kTrap = 12;

class SolidContact : public PhysicsTest {
 protected:
  void SetUp() override {
    addFloor();
    player = addPlayer({0, 0, 0});
  }
  void walkFrames(Vec3 velocity, int frames) {
    for (int i = 0; i < frames; ++i) frame([&] { world.move(player, velocity * kDt, kDt); });
  }
  CharacterId player;
};

TEST_F(SolidContact, ATouchIsReportedOnceAndAgainAfterSeparating) {
  addBox(kWall, {4, 3, 1}, {0, 1.5f, 2.5f});  // face at z = 2
  walkFrames({0, 0, 3}, 60);                  // reaches the wall and keeps pressing
  EXPECT_EQ(contactsWith(kWall), 1);
  ASSERT_EQ(contacts.front().characterUserId, kPlayer);
  walkFrames({0, 0, 3}, 30);  // still pressing
  EXPECT_EQ(contactsWith(kWall), 1);
  walkFrames({0, 0, -3}, 10);  // half a unit back: apart
  walkFrames({}, 5);
  EXPECT_EQ(contactsWith(kWall), 1);
  walkFrames({0, 0, 3}, 20);
  EXPECT_EQ(contactsWith(kWall), 2);
  // The floor under the feet is one touch for the whole walk.
  EXPECT_EQ(contactsWith(kFloor), 1);
}

TEST_F(SolidContact, AMoveThatGrazesAnObstacleAndSlidesAwayStillTouchedIt) {
  // A post the walk meets at its corner within one long move and slides past.
  addBox(kWall, {0.2f, 3, 0.2f}, {0.55f, 1.5f, 1.0f});
  frame([&] { world.move(player, {0.2f, 0, 3}, kDt); });
  frame();
  EXPECT_EQ(contactsWith(kWall), 1);
  EXPECT_GT(position(player).z, 1.3f) << "the move should have slid past the post";
}

TEST_F(SolidContact, AMovingBoxRunningIntoAStandingCharacterTouchesAndPushesIt) {
  // The hazard comes in from +x, 5 cm a frame, and keeps coming for a while after touching.
  const ColliderId box = addBox(kHazard, {1, 1, 1}, {3, 0.6f, 0}, false, true);
  float hazardX = 3;
  for (int i = 0; i < 60; ++i) {
    frame();
    const float face = hazardX - 0.5f;
    ASSERT_LE(position(player).x + kRadius, face + 1e-3f) << "frame " << i << ": the capsule is inside the hazard";
    hazardX -= 0.05f;
    world.setPose(box, at({hazardX, 0.6f, 0}));
  }
  frame();
  EXPECT_EQ(contactsWith(kHazard), 1);
  ASSERT_FALSE(contacts.empty());
  EXPECT_LT(position(player).x, 0.0f) << "the character was pushed";
  EXPECT_LT(position(player).y, 0.02f) << "pushed along the floor, not over the box";
  EXPECT_GE(position(player).y, -1e-3f);
}

TEST_F(SolidContact, ACrushedCharacterStaysOutOfTheWallBehindIt) {
  addBox(kWall, {1, 3, 6}, {-1.0f, 1.5f, 0});  // face at x = -0.5, against the capsule's side
  const ColliderId box = addBox(kHazard, {1, 1, 1}, {1.5f, 0.6f, 0}, false, true);
  for (int i = 0; i < 16; ++i) {
    world.setPose(box, at({1.5f - 0.05f * static_cast<float>(i), 0.6f, 0}));
    frame();
    ASSERT_GE(position(player).x - kRadius, -0.5f - 1e-3f) << "frame " << i << ": pushed into the wall";
  }
  EXPECT_EQ(contactsWith(kHazard), 1);
  EXPECT_EQ(contactsWith(kWall), 1);
}

// What is switched off is walked through and reports nothing.
struct SwitchedOff {
  const char* name;
  bool moving;
  bool trigger;
};

TEST_F(SolidContact, DisabledCollidersNeitherBlockNorReport) {
  const SwitchedOff cases[] = {{"static wall", false, false}, {"moving hazard", true, false}, {"trigger", false, true}};
  for (const SwitchedOff& c : cases) {
    SCOPED_TRACE(c.name);
    world.setPosition(player, {0, 0, 0});
    contacts.clear();
    entries.clear();
    const ColliderId wall = addBox(kWall, {4, 3, 1}, {0, 1.5f, 2.5f}, c.trigger, c.moving);
    world.setEnabled(wall, false);
    if (c.moving) world.setPose(wall, at({0, 1.5f, 2.5f}));
    walkFrames({0, 0, 3}, 90);
    EXPECT_GT(position(player).z, 3.5f) << "blocked by a disabled collider";
    EXPECT_EQ(contactsWith(kWall), 0);
    EXPECT_EQ(entriesOf(kWall, kPlayer), 0);
    EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 1, 10}, false, kPlayer).has_value());
    world.remove(wall);
  }
}

TEST_F(SolidContact, AReEnabledColliderTouchingTheCharacterIsANewContact) {
  const ColliderId wall = addBox(kWall, {4, 3, 1}, {0, 1.5f, 2.5f});
  walkFrames({0, 0, 3}, 60);
  ASSERT_EQ(contactsWith(kWall), 1);
  world.setEnabled(wall, false);
  frame();
  world.setEnabled(wall, true);
  frame();
  EXPECT_EQ(contactsWith(kWall), 2);
}

TEST_F(SolidContact, ACharacterWithCollisionOffIsStillBlockedButReportsNothing) {
  addBox(kWall, {4, 3, 1}, {0, 1.5f, 2.5f});
  walkFrames({}, 2);
  contacts.clear();
  world.setCollisionEnabled(player, false);
  walkFrames({0, 0, 3}, 60);
  EXPECT_LE(position(player).z + kRadius, 2.0f + 1e-3f) << "a dead player walked into a wall";
  EXPECT_GT(position(player).z + kRadius, 1.98f);
  EXPECT_TRUE(contacts.empty());
  // Switched back on while touching the wall and the floor: both are new touches.
  world.setCollisionEnabled(player, true);
  frame();
  EXPECT_EQ(contactsWith(kWall), 1);
  EXPECT_EQ(contactsWith(kFloor), 1);
}

TEST_F(SolidContact, ADisabledMoverStandsStillAndTakesNoPart) {
  const ColliderId box = addBox(kHazard, {1, 1, 1}, {3, 0.6f, 0}, false, true);
  walkFrames({}, 2);
  contacts.clear();
  world.setMoverEnabled(player, false);
  walkFrames({0, 0, 3}, 10);
  EXPECT_EQ(position(player), (Vec3{0, 0, 0}));
  EXPECT_EQ(world.character(player)->velocity, Vec3{});
  world.setPose(box, at({0, 0.6f, 0}));  // right through it
  walkFrames({}, 3);
  EXPECT_EQ(position(player), (Vec3{0, 0, 0})) << "a disabled mover is not pushed";
  EXPECT_TRUE(contacts.empty());
}

TEST_F(SolidContact, TheCharacterIgnoresCollidersOfItsOwnObject) {
  // The engine may register the player's own capsule collider next to its mover; it follows the
  // object a frame late, here a little ahead, in the way of the walk.
  world.addCollider(kPlayer, Shape::capsule(kRadius, kHeight, {0, 1, 0}), at({0, 0, 0.3f}), false, true);
  world.addCollider(kPlayer, Shape::sphere(1.0f), at({0, 1, 0}), true, true);
  walkFrames({0, 0, 3}, 20);
  EXPECT_NEAR(position(player).z, 1.0f, 1e-3f);
  EXPECT_EQ(contactsWith(kPlayer), 0);
  EXPECT_EQ(entriesOf(kPlayer, kPlayer), 0);
}

TEST_F(SolidContact, AContactThatBeganAndEndedBetweenStepsIsReported) {
  // A trap the player brushes in one frame and leaves in the next, before the step sees it.
  addBox(kTrap, {0.1f, 3, 4}, {0.65f, 1.5f, 0});  // face at x = 0.6
  frame([&] {
    world.move(player, {0.2f, 0, 0}, kDt);
    world.move(player, {-0.5f, 0, 0}, kDt);
  });
  frame();
  EXPECT_EQ(contactsWith(kTrap), 1);
}

}  // namespace
}  // namespace physics_test
