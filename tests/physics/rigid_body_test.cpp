// Rigid bodies under the dynamics: torque spins them, gravity drops them onto the level.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr UserId kBody = 30;

class RigidBody : public PhysicsTest {};

TEST_F(RigidBody, SpinsUpUnderTorqueAboutTheTorqueAxis) {
  addFloor();
  // A ball resting on the floor, spun about the vertical as the keyboard torque would.
  const auto ball = world.addRigidBody(kBody, Shape::sphere(0.5f), 1.0f, at({0, 0.5f, 0}));
  ASSERT_TRUE(ball);
  float lastSpin = 0;
  for (int i = 0; i < 30; ++i) {
    world.addTorque(ball, {0, 2.0f, 0});
    frame();
    const Vec3 w = *world.angularVelocity(ball);
    EXPECT_GT(w.y, lastSpin) << "frame " << i;
    lastSpin = w.y;
  }
  // Half a second of torque 2 on a ball of inertia 0.1: about 10 rad/s, less a little damping.
  EXPECT_NEAR(lastSpin, 10.0f, 1.0f);
  const Vec3 w = *world.angularVelocity(ball);
  EXPECT_NEAR(w.x, 0.0f, 1e-3f);
  EXPECT_NEAR(w.z, 0.0f, 1e-3f);
  // It turned about y and stayed in place.
  const Pose pose = *world.pose(ball);
  EXPECT_GT(kv::angleBetween(pose.rotation, Quat{}), 30.0f);
  EXPECT_NEAR(std::fabs(pose.rotation.y), std::sqrt(1 - pose.rotation.w * pose.rotation.w), 1e-3f);
  EXPECT_NEAR(pose.position.x, 0.0f, 0.01f);
  EXPECT_NEAR(pose.position.z, 0.0f, 0.01f);
  // Torque is not kept between steps: left alone it only slows down.
  frame();
  EXPECT_LE(world.angularVelocity(ball)->y, lastSpin);
}

TEST_F(RigidBody, FallsOntoTheFloorAndReportsItsObjectPose) {
  addFloor();
  // A box whose shape sits 0.5 above its object's origin.
  const auto box = world.addRigidBody(kBody, Shape::box({1, 1, 1}, {0, 0.5f, 0}), 2.0f, at({0, 3, 0}));
  for (int i = 0; i < 150; ++i) frame();
  EXPECT_NEAR(world.pose(box)->position.y, 0.0f, 0.02f);
  // Hazards push it; the floor is solid to it.
  const auto hit = world.raycast({0, 5, 0}, {0, -1, 0}, true);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userId, kBody);
  EXPECT_NEAR(hit->point.y, 1.0f, 0.02f);
}

// The collision pools hold room for a few hundred contacts at once; a crowd beyond that still
// lands: every box of a 24 x 24 grid ends up resting on the floor.
TEST_F(RigidBody, MoreBodiesTouchingAtOnceThanThePoolsHoldAllLand) {
  addFloor();
  std::vector<engine::physics::BodyId> crowd;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j)
      crowd.push_back(world.addRigidBody(kBody, Shape::box({1, 1, 1}, {0, 0.5f, 0}), 1.0f,
                                         at({static_cast<float>(i) * 2 - 24, 1.0f, static_cast<float>(j) * 2 - 24})));
  for (int i = 0; i < 90; ++i) frame();
  for (std::size_t k = 0; k < crowd.size(); ++k) EXPECT_NEAR(world.pose(crowd[k])->position.y, 0.0f, 0.02f) << "box " << k;
}

TEST_F(RigidBody, AMasslessBodyStaysPutAndGainsMassLater) {
  const auto body = world.addRigidBody(kBody, Shape::box({1, 1, 1}), 0.0f, at({0, 3, 0}));
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(world.pose(body)->position.y, 3.0f);
  world.setMass(body, 1.0f);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_LT(world.pose(body)->position.y, 2.0f);
}

}  // namespace
}  // namespace physics_test
