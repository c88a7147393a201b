// Handles stay safe after their body is gone: a stale one reaches nothing and says so.
#include <limits>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

class Handles : public PhysicsTest {};

TEST_F(Handles, ARemovedBodysHandleReachesNothingEvenWhenItsSlotIsReused) {
  const ColliderId old = addBox(10, {1, 1, 1}, {0, 0, 0}, false, true);
  ASSERT_TRUE(world.remove(old));
  const ColliderId reused = addBox(11, {1, 1, 1}, {5, 0, 0}, false, true);
  ASSERT_TRUE(reused);
  EXPECT_NE(old, reused);

  logLines.clear();
  EXPECT_FALSE(world.setPose(old, at({0, 0, 0})));
  EXPECT_FALSE(world.setEnabled(old, false));
  EXPECT_FALSE(world.remove(old));
  EXPECT_EQ(logLines.size(), 3u);
  // The newcomer kept its place and is still in the world.
  const auto hit = world.raycast({5, 5, 0}, {5, -5, 0}, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userId, 11u);

  const CharacterId player = addPlayer({0, 0, 0});
  ASSERT_TRUE(world.remove(player));
  EXPECT_EQ(world.character(player), nullptr);
  EXPECT_FALSE(world.move(player, {1, 0, 0}, kDt));
  EXPECT_FALSE(world.move(CharacterId{}, {1, 0, 0}, kDt));
  const auto body = world.addRigidBody(12, Shape::sphere(1), 1, at({0, 0, 0}));
  ASSERT_TRUE(world.remove(body));
  EXPECT_FALSE(world.pose(body).has_value());
  EXPECT_FALSE(world.addTorque(body, {1, 0, 0}));
}

TEST_F(Handles, InputThatIsNotNumbersIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(world.addCollider(10, Shape::box({1, nan, 1}), at({0, 0, 0}), false, false));
  EXPECT_FALSE(world.addCharacter(kPlayer, nan, 2, {0, 1, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.addRigidBody(12, Shape::sphere(1), nan, at({0, 0, 0})));
  EXPECT_EQ(logLines.size(), 3u);
  // A hazard sent nowhere stays where it was.
  const ColliderId hazard = addBox(13, {1, 1, 1}, {0, 5, 0}, false, true);
  EXPECT_FALSE(world.setPose(hazard, at({nan, 5, 0})));
  frame();
  const auto hit = world.raycast({0, 10, 0}, {0, 0, 0}, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userId, 13u);
  // A character told to move by nothing sensible stays where it is.
  const CharacterId player = addPlayer({0, 0, 0});
  world.move(player, {nan, 0, 0}, kDt);
  EXPECT_EQ(position(player), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace physics_test
