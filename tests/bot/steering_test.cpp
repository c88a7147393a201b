// The stick the bot pushes must make the character walk exactly the wanted step, the way the
// character reads the stick: relative to the camera's flattened forward and right, not at all
// inside the dead zone, at Velocity units per second at full deflection.
#include <gtest/gtest.h>

#include <cmath>

#include "app/bot/steering.h"

namespace {

constexpr float kVelocity = 4.0f;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kFullStep = kVelocity * kDt;

kv::Vec3 flat(kv::Vec3 v) { return kv::normalized(kv::Vec3{v.x, 0, v.z}); }

// What the character walks in one frame for a stick, as its movement computes it.
kv::Vec3 walked(bot::Stick s, kv::Vec3 forward, kv::Vec3 right) {
  const float speed = s.horizontal * s.horizontal + s.vertical * s.vertical;
  if (!(speed > bot::kDeadZone)) return {};
  return (flat(forward) * s.vertical + flat(right) * s.horizontal) * (kDt * kVelocity);
}

struct CameraCase {
  const char* name;
  kv::Quat rotation;
};

const CameraCase kCameras[] = {
    {"behind, looking down", kv::Quat::lookRotation({0, -10, 6})},
    {"turned a quarter", kv::Quat::lookRotation({6, -10, 0})},
    {"turned 30 degrees", kv::Quat::euler(55, 30, 0)},
    {"nearly straight down", kv::Quat::lookRotation({0.02f, -1, 0.05f})},
    {"level, facing back", kv::Quat::lookRotation({0, 0, -1})},
};

struct StepCase {
  const char* name;
  kv::Vec3 step;
};

const StepCase kReachable[] = {
    {"a full step along x", {kFullStep, 0, 0}},
    {"a full step along -z", {0, 0, -kFullStep}},
    {"half a step diagonally", {kFullStep * 0.35f, 0, kFullStep * 0.35f}},
    {"just beyond the dead zone", {kFullStep * 0.33f, 0, 0}},
    {"a full step with height in it", {0, 0.5f, kFullStep}},
};

TEST(Steering, TheStickWalksTheWantedStepWhateverTheCamera) {
  for (const CameraCase& c : kCameras) {
    for (const StepCase& s : kReachable) {
      SCOPED_TRACE(std::string(c.name) + ", " + s.name);
      const bot::Stick stick = bot::steer({s.step, c.rotation.forward(), c.rotation.right(), kVelocity, kDt});
      const kv::Vec3 got = walked(stick, c.rotation.forward(), c.rotation.right());
      EXPECT_NEAR(got.x, s.step.x, 1e-5f);
      EXPECT_NEAR(got.z, s.step.z, 1e-5f);
      EXPECT_LE(std::fabs(stick.horizontal), 1.0f);
      EXPECT_LE(std::fabs(stick.vertical), 1.0f);
    }
  }
}

TEST(Steering, AFarTargetGetsAFullPushStraightAtIt) {
  for (const CameraCase& c : kCameras) {
    SCOPED_TRACE(c.name);
    const kv::Vec3 far{3, 0, -4};
    const bot::Stick stick = bot::steer({far, c.rotation.forward(), c.rotation.right(), kVelocity, kDt});
    EXPECT_NEAR(stick.horizontal * stick.horizontal + stick.vertical * stick.vertical, 1.0f, 1e-5f);
    const kv::Vec3 got = walked(stick, c.rotation.forward(), c.rotation.right());
    // along the line to the target, never faster than the character walks
    EXPECT_NEAR(kv::length(got), kFullStep, 1e-5f);
    EXPECT_NEAR(kv::dot(kv::normalized(got), kv::normalized(far)), 1.0f, 1e-5f);
  }
}

TEST(Steering, AStepInsideTheDeadZoneReleasesTheStick) {
  const kv::Quat camera = kCameras[0].rotation;
  for (float share : {0.0f, 0.05f, 0.2f, 0.31f}) {
    SCOPED_TRACE(share);
    const bot::Stick stick = bot::steer({{0, 0, kFullStep * share}, camera.forward(), camera.right(), kVelocity, kDt});
    EXPECT_EQ(stick, bot::Stick{});
  }
}

TEST(Steering, NoPushWithoutAFrameOrAWay) {
  const kv::Quat camera = kCameras[0].rotation;
  EXPECT_EQ(bot::steer({{1, 0, 0}, camera.forward(), camera.right(), kVelocity, 0}), bot::Stick{});  // paused
  EXPECT_EQ(bot::steer({{1, 0, 0}, camera.forward(), camera.right(), 0, kDt}), bot::Stick{});        // cannot walk
  EXPECT_EQ(bot::steer({{1, 0, 0}, {0, -1, 0}, {0, -1, 0}, kVelocity, kDt}), bot::Stick{});          // no horizontal frame
}

}  // namespace
