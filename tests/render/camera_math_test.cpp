// Camera and culling maths: what the camera looks at lands mid-screen the right way up,
// and the culling keeps what is in view and drops what is not.
#include <gtest/gtest.h>

#include "engine/render/frustum.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {

CameraView lookingAt(kv::Vec3 eye, kv::Vec3 target) {
  CameraView c;
  c.position = eye;
  c.rotation = kv::Quat::lookRotation(target - eye);
  c.fovDegrees = 60;
  c.nearPlane = 0.1f;
  c.farPlane = 100;
  return c;
}

TEST(CameraMath, ProjectsTheTargetToTheCentreAndKeepsScreenDirections) {
  const CameraView cam = lookingAt({0, 8, -6}, {0, 0, 0});
  float x = 0, y = 0;
  ASSERT_TRUE(Renderer::project(cam, 800, 400, {0, 0, 0}, &x, &y));
  EXPECT_NEAR(x, 400, 0.5f);
  EXPECT_NEAR(y, 200, 0.5f);
  // World +x is the camera's right: it lands right of centre, not mirrored.
  ASSERT_TRUE(Renderer::project(cam, 800, 400, {1, 0, 0}, &x, &y));
  EXPECT_GT(x, 400);
  // Farther along the view (+z from a camera behind) is higher on the screen.
  ASSERT_TRUE(Renderer::project(cam, 800, 400, {0, 0, 3}, &x, &y));
  EXPECT_LT(y, 200);
  // Behind the camera there is no screen position.
  EXPECT_FALSE(Renderer::project(cam, 800, 400, {0, 9, -12}, &x, &y));
}

TEST(CameraMath, DepthRunsFromMinusOneAtNearToOneAtFar) {
  const Mat4 p = Mat4::perspective(60, 1, 0.5f, 50);
  auto depth = [&](float z) { return (p.at(2, 2) * z + p.at(2, 3)) / (p.at(3, 2) * z); };
  EXPECT_NEAR(depth(0.5f), -1, 1e-4f);
  EXPECT_NEAR(depth(50), 1, 1e-4f);
}

TEST(CameraMath, PoseAppliesScaleThenRotationThenTranslation) {
  const Mat4 m = Mat4::pose({1, 2, 3}, kv::Quat::angleAxis(90, kv::kUp), {2, 1, 1});
  const kv::Vec3 p = m.transformPoint({1, 0, 0});
  // Scaled to 2 along x, turned 90 degrees about y (x goes to -z in this frame), moved.
  const kv::Vec3 turned = kv::Quat::angleAxis(90, kv::kUp).rotate({2, 0, 0});
  EXPECT_NEAR(p.x, 1 + turned.x, 1e-5f);
  EXPECT_NEAR(p.y, 2 + turned.y, 1e-5f);
  EXPECT_NEAR(p.z, 3 + turned.z, 1e-5f);
}

struct CullCase {
  const char* what;
  kv::Vec3 centre;
  float radius;
  bool visible;
};

TEST(CameraMath, FrustumKeepsWhatIsInViewOnly) {
  const CameraView cam = lookingAt({0, 8, -6}, {0, 0, 0});
  const Frustum f(Renderer::viewProjection(cam, 800, 400), cam.position, 20);
  const CullCase cases[] = {
      {"the target", {0, 0, 0}, 0.5f, true},
      {"behind the camera", {0, 8, -12}, 0.5f, false},
      {"far off to the side", {40, 0, 0}, 0.5f, false},
      {"off to the side but large enough to reach in", {14, 0, 0}, 9.0f, true},
      {"in line but past the draw distance", {0, -8, 14}, 0.5f, false},
      {"beyond the far plane", {0, -60, 80}, 1, false},
  };
  for (const CullCase& c : cases) EXPECT_EQ(f.sphereVisible(c.centre, c.radius), c.visible) << c.what;
  EXPECT_TRUE(f.boxVisible({-1, -1, -1}, {1, 1, 1}));
  EXPECT_FALSE(f.boxVisible({30, -1, -1}, {32, 1, 1}));
  EXPECT_FALSE(f.boxVisible({-1, -1, 40}, {1, 1, 42})) << "past the draw distance";
}

}  // namespace
}  // namespace engine::render
