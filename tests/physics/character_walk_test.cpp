// The capsule character walking a level the way the player's movement drives it: a walk move
// and a gravity move every frame.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr UserId kLeftWall = 10, kRightWall = 11, kEndWall = 12, kSlantedWall = 13, kPlatform = 14;
constexpr float kSpeed = 3.0f;

// The player's gravity: a speed that grows by 1 in every airborne frame and is kept on landing.
struct Gravity {
  float verticalVel = 0;
  Vec3 apply(bool grounded) {
    if (!grounded) verticalVel -= 1;
    return {0, verticalVel * 0.2f * kDt, 0};
  }
};

class CharacterWalk : public PhysicsTest {
 protected:
  void SetUp() override {
    addFloor();
    player = addPlayer({0, 0, 0});
  }

  // Walks by `velocity` for `frames` frames, then falls by the gravity move, as the game does:
  // the grounded flag it reads is the one the walk left.
  template <class Check>
  void walk(Vec3 velocity, int frames, Check&& check) {
    for (int i = 0; i < frames; ++i) {
      frame([&] {
        world.move(player, velocity * kDt, kDt);
        walkGrounded = world.character(player)->grounded;
        world.move(player, gravity.apply(walkGrounded), kDt);
        check();
      });
    }
  }
  void walk(Vec3 velocity, int frames) {
    walk(velocity, frames, [] {});
  }

  CharacterId player;
  Gravity gravity;
  bool walkGrounded = false;
};

TEST_F(CharacterWalk, WalksACorridorAndStopsAtItsEndWallWithoutEnteringIt) {
  // A corridor 3 wide along +z, closed by a wall whose face is at z = 6.
  addBox(kLeftWall, {1, 3, 20}, {-2, 1.5f, 0});
  addBox(kRightWall, {1, 3, 20}, {2, 1.5f, 0});
  addBox(kEndWall, {6, 3, 1}, {0, 1.5f, 6.5f});

  walk({0, 0, kSpeed}, 60);
  // One second of free walking covered 3 units at full speed, straight down the middle.
  EXPECT_NEAR(position(player).z, 3.0f, 0.01f);
  EXPECT_NEAR(position(player).x, 0.0f, 1e-4f);
  EXPECT_NEAR(world.character(player)->frameVelocity.z, kSpeed, 1e-3f);
  EXPECT_TRUE(walkGrounded);
  // A walk over flat ground never leaves it, so the game's fall speed never builds up.
  EXPECT_EQ(gravity.verticalVel, 0.0f);
  EXPECT_EQ(contactsWith(kLeftWall) + contactsWith(kRightWall) + contactsWith(kEndWall), 0);

  float nearestZ = 0;
  walk({0, 0, kSpeed}, 120, [&] {
    const float front = position(player).z + kRadius;
    EXPECT_LE(front, 6.0f) << "the capsule entered the end wall";
    nearestZ = std::max(nearestZ, front);
  });
  EXPECT_GT(nearestZ, 6.0f - 0.02f) << "stopped short of the wall";
  // Pressed against the wall, the walk moves nothing: velocity and frame velocity read zero.
  const Vec3 before = position(player);
  walk({0, 0, kSpeed}, 1);
  EXPECT_EQ(position(player), before);
  EXPECT_EQ(world.character(player)->velocity, Vec3{});
  EXPECT_EQ(world.character(player)->frameVelocity, Vec3{});
  EXPECT_TRUE(world.character(player)->grounded);
  EXPECT_GE(position(player).y, 0.0f);
  EXPECT_LT(position(player).y, 0.02f);
}

TEST_F(CharacterWalk, SlidesAlongAWallMetAtFortyFiveDegrees) {
  // A wall turned 45° about y across the path: its face runs along (1, 0, 1) through (0, 0, 4).
  const Quat turned = Quat::angleAxis(45, kv::kUp);
  const Vec3 along = turned.rotate({0, 0, 1});
  const Vec3 out = turned.rotate({1, 0, 0});  // the face's normal, toward the player
  ASSERT_NEAR(kv::dot(along, kv::normalized({1, 0, 1})), 1.0f, 1e-5f);
  addBox(kSlantedWall, {0.4f, 3, 30}, Vec3{0, 1.5f, 4} - out * 0.2f, false, false, turned);
  const auto gap = [&] { return kv::dot(position(player) - Vec3{0, 0, 4}, out) - kRadius; };
  walk({0, 0, kSpeed}, 180, [&] { EXPECT_GE(gap(), -1e-3f) << "the capsule entered the wall"; });
  EXPECT_LT(gap(), 0.02f) << "never reached the wall";
  // Sliding: half a second keeps the part of the walk that runs along the wall, cos 45° of it.
  const Vec3 before = position(player);
  walk({0, 0, kSpeed}, 30);
  const Vec3 moved = position(player) - before;
  EXPECT_NEAR(kv::dot(moved, along), kSpeed * 0.5f / std::sqrt(2.0f), 0.02f);
  EXPECT_NEAR(kv::dot(moved, out), 0.0f, 0.01f);
  EXPECT_EQ(contactsWith(kSlantedWall), 1);
}

TEST_F(CharacterWalk, WalksOffALedgeFallsAndLandsGrounded) {
  // A platform 2 high under the player, its edge at z = 2, over the floor.
  addBox(kPlatform, {10, 2, 10}, {0, 1, -3});
  world.setPosition(player, {0, 2, 0});
  walk({0, 0, 0}, 3);
  EXPECT_TRUE(world.character(player)->grounded);
  EXPECT_NEAR(position(player).y, 2.0f, 0.02f);

  bool leftGround = false, landed = false;
  float lowest = 2.0f;
  walk({0, 0, kSpeed}, 150, [&] {
    const bool grounded = world.character(player)->grounded;
    lowest = std::min(lowest, position(player).y);
    if (!grounded && position(player).z > 2.0f) leftGround = true;
    if (leftGround && grounded) landed = true;
  });
  EXPECT_TRUE(leftGround);
  EXPECT_TRUE(landed);
  EXPECT_GE(lowest, 0.0f) << "the capsule fell into the floor";
  EXPECT_LT(position(player).y, 0.02f);
  EXPECT_TRUE(world.character(player)->grounded);
  EXPECT_LT(gravity.verticalVel, -5.0f) << "a fall of 2 units takes several frames";
  // Landed, the gravity move is stopped by the floor while the walk goes on.
  EXPECT_EQ(world.character(player)->velocity, Vec3{});
  EXPECT_NEAR(world.character(player)->frameVelocity.z, kSpeed, 1e-3f);
}

TEST_F(CharacterWalk, StandingStillReadsZeroVelocity) {
  walk({0, 0, 0}, 10);
  const auto* state = world.character(player);
  EXPECT_TRUE(state->grounded);
  EXPECT_EQ(state->velocity, Vec3{});
  EXPECT_EQ(state->frameVelocity, Vec3{});
  // A move in a frame of no time moves but has no speed.
  world.move(player, {0, 0, 0.5f}, 0);
  EXPECT_NEAR(position(player).z, 0.5f, 1e-5f);
  EXPECT_EQ(state->velocity, Vec3{});
}

TEST_F(CharacterWalk, DoesNotSinkOrEscapeOverManySlidesInACorner) {
  addBox(kLeftWall, {1, 3, 10}, {-1.5f, 1.5f, 0});
  addBox(kEndWall, {10, 3, 1}, {0, 1.5f, 3.5f});
  // Pushed into the corner from ever-changing directions.
  for (int i = 0; i < 2000; ++i) {
    const float a = static_cast<float>(i) * 0.37f;
    walk(Vec3{-std::fabs(std::cos(a)), 0, std::fabs(std::sin(a))} * 10.0f, 1);
    const Vec3 p = position(player);
    ASSERT_GE(p.x - kRadius, -1.0f - 1e-3f) << "frame " << i;
    ASSERT_LE(p.z + kRadius, 3.0f + 1e-3f) << "frame " << i;
    ASSERT_GE(p.y, -1e-3f) << "frame " << i;
  }
  EXPECT_NEAR(position(player).x, -1.0f + kRadius, 0.02f);
  EXPECT_NEAR(position(player).z, 3.0f - kRadius, 0.02f);
  // Pressed into the corner it stands still, and says so exactly: the tutorial waits for a speed
  // that is not zero.
  for (int i = 0; i < 20; ++i) {
    const float a = 0.3f + 0.05f * static_cast<float>(i);
    walk(Vec3{-std::cos(a), 0, std::sin(a)} * 3.0f, 1);
    EXPECT_EQ(world.character(player)->frameVelocity, Vec3{}) << "frame " << i;
  }
}

}  // namespace
}  // namespace physics_test
