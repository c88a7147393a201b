// Rays for the camera and the level bot: the nearest hit, with what to skip.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr UserId kNear = 40, kFar = 41, kVolume = 42, kHazard = 43;

// Everything stands in a row along z at x = 0: the player's capsule at the origin, then the
// volume, the near box and the far box. Each box is 1 deep, so its near face lies 0.5 before its
// centre: 2 for the volume, 5 for kNear and 8 for kFar.
class Raycast : public PhysicsTest {
 protected:
  void SetUp() override {
    addBox(kNear, {4, 4, 1}, {0, 1, 5.5f});  // face at z = 5
    addBox(kFar, {4, 4, 1}, {0, 1, 8.5f});
    addBox(kVolume, {4, 4, 1}, {0, 1, 2.5f}, true, false);
    addPlayer({0, 0, 0});
  }
};

struct RayCase {
  const char* name;
  float fromZ;
  bool ignoreTriggers;
  UserId ignoreUserId;
  UserId expected;
  float z;          // where the hit is
  float tolerance;  // Bullet's rays meet rounded shapes within a few millimetres
};

// Each ray runs along +z at height 1 and ends at z = 20, so each face it meets has a normal of -1
// in z. The fraction is the share of the ray covered: from z = 1 to the volume at 2 it is 1/19,
// about 0.053.
TEST_F(Raycast, HitsTheNearestBodyItMayHit) {
  using engine::physics::kNoUser;
  const RayCase cases[] = {
      {"volumes count when asked", 1, false, kNoUser, kVolume, 2, 1e-3f},
      {"volumes skipped", 1, true, kNoUser, kNear, 5, 1e-3f},
      {"one object skipped", 1, true, kNear, kFar, 8, 1e-3f},
      {"a character's capsule is hit", -3, true, kNoUser, kPlayer, -0.5f, 5e-3f},
      {"the camera's own target skipped", -3, true, kPlayer, kNear, 5, 1e-3f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.raycast({0, 1, c.fromZ}, {0, 1, 20}, c.ignoreTriggers, c.ignoreUserId);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userId, c.expected);
    EXPECT_NEAR(hit->point.z, c.z, c.tolerance);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit->fraction, (c.z - c.fromZ) / (20 - c.fromZ), c.tolerance);
  }
}

TEST_F(Raycast, SeesAMovedHazardAtOnceAndNothingSwitchedOff) {
  // Starts 10 units to the side, clear of the ray. The pose set next brings its face to z = 3, in
  // front of kNear.
  const ColliderId hazard = addBox(kHazard, {1, 1, 1}, {10, 1, 3.5f}, false, true);
  world.setPose(hazard, at({0, 1, 3.5f}));  // no step in between
  auto hit = world.raycast({0, 1, 0}, {0, 1, 20}, true, kPlayer);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userId, kHazard);
  world.setEnabled(hazard, false);
  hit = world.raycast({0, 1, 0}, {0, 1, 20}, true, kPlayer);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userId, kNear);
  // This ray stops at z = 4, short of kNear's face at 5, and the hazard at 3 is off, so nothing is
  // left to hit.
  EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 1, 4}, true, kPlayer).has_value());
}

}  // namespace
}  // namespace physics_test
