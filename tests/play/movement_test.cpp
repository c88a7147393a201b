// Walking on the real scene: the stick taken relative to the camera, the walk threshold, the
// turn that covers a tenth of what is left each frame, and the pull down that grows by one
// every airborne frame; the keyboard roller's torque. Written to hold with the Bullet physics
// and with free movement.
#include <cmath>
#include <memory>
#include <ostream>

#include "engine/core/engine.h"
#include "hud/GUIevents.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "play_session.h"
#include "player/MovementPlayer.h"
#include "player/PlayerController.h"

namespace playtest {
namespace {

constexpr float kWalk = 4.0f;  // the characters' Velocity

class Walking : public PlaySession {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<LevelFolder>("walk");
    folder_->write(0, {"#######", "#St..G#", "#######"});
    // a wide hall, and a hall with a pit beside the start
    folder_->write(1, {"###########", "#.........#", "#.........#", "#....S....#", "#.........#", "#........G#", "###########"});
    folder_->write(2, {"###########", "#S.______G#", "###########"});
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    useLevels(folder_->path());
    play(1);
    // the camera rig's blend from the menu's view ends within its scene default of 2 s
    seconds(2.5f);
  }

  MovementPlayer& walker() { return *record().player.behaviour<MovementPlayer>(); }
  kv::Joystick stick() { return hud().childNamed("Fixed Joystick").get<kv::Joystick>(); }
  kv::Animator anim() { return record().player.get<kv::Animator>(); }
  kv::Vec3 at() { return record().player.position(); }
  // Where the play camera sits from the character; the main camera follows it.
  void cameraOffset(kv::Vec3 offset) {
    record().virtualCameraBase.setFollowOffset(offset);
    frames(2);
  }
  // horizontal distance covered over n frames with the stick held
  kv::Vec3 walk(float x, float y, int n) {
    stick().setValues(x, y);
    const kv::Vec3 from = at();
    frames(n);
    const kv::Vec3 to = at();
    return {to.x - from.x, 0, to.z - from.z};
  }
  // Airborne, whatever the physics: high above the pit. The grounded flag is the one the
  // last move left, so it reads airborne from the second frame on.
  void overThePit() {
    record().player.setPosition(record().levelCheckPoints.at(2).position() + kv::Vec3{9, 40, 0});
    frames(2);
  }

  static inline std::unique_ptr<LevelFolder> folder_;
};

struct Direction {
  const char* what;
  kv::Vec3 cameraOffset;
  float stickX, stickY;
  kv::Vec3 expected;  // unit direction of travel
  friend void PrintTo(const Direction& d, std::ostream* os) { *os << d.what; }
};

class StickRelativeToCamera : public Walking, public ::testing::WithParamInterface<Direction> {};

TEST_P(StickRelativeToCamera, WalksAtVelocityAlongTheCamerasGroundAxes) {
  const Direction d = GetParam();
  cameraOffset(d.cameraOffset);
  const kv::Vec3 moved = walk(d.stickX, d.stickY, 30);
  const kv::Vec3 want = d.expected * (kWalk * 0.5f);
  EXPECT_NEAR(moved.x, want.x, 0.02f);
  EXPECT_NEAR(moved.z, want.z, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, StickRelativeToCamera,
                         ::testing::Values(Direction{"UpAwayFromCameraBehind", {0, 10, -6}, 0, 1, {0, 0, 1}},
                                           Direction{"RightOfCameraBehind", {0, 10, -6}, 1, 0, {1, 0, 0}},
                                           Direction{"DownTowardCameraBehind", {0, 10, -6}, 0, -1, {0, 0, -1}},
                                           Direction{"UpAwayFromCameraOnTheRight", {6, 10, 0}, 0, 1, {-1, 0, 0}},
                                           Direction{"RightOfCameraOnTheRight", {6, 10, 0}, 1, 0, {0, 0, 1}},
                                           Direction{"UpUnderASteepCamera", {0, 30, -0.5f}, 0, 1, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Walking, DiagonalStickWalksAlongItsOwnDirection) {
  const kv::Vec3 moved = walk(0.6f, 0.8f, 30);  // length 1
  EXPECT_NEAR(kv::length(moved), kWalk * 0.5f, 0.02f);
  EXPECT_NEAR(moved.x / moved.z, 0.75f, 0.01f);
}

struct Push {
  float x;
  bool walks;
  friend void PrintTo(const Push& p, std::ostream* os) { *os << "push " << p.x; }
};

class WalkThreshold : public Walking, public ::testing::WithParamInterface<Push> {};

// The squared length must pass 0.1: a push of about 0.316 of the stick's range.
TEST_P(WalkThreshold, WalksOnlyBeyondRootOfATenth) {
  const Push p = GetParam();
  const kv::Vec3 moved = walk(p.x, 0, 20);
  EXPECT_EQ(kv::length(moved) > 0.01f, p.walks);
  EXPECT_FLOAT_EQ(walker().Speed, p.x * p.x);
  EXPECT_GT(anim().getFloat("Blend"), 0.0f) << "Blend follows the stick either way";
}

INSTANTIATE_TEST_SUITE_P(Pushes, WalkThreshold,
                         ::testing::Values(Push{0.2f, false}, Push{0.31f, false}, Push{0.32f, true}, Push{0.6f, true}),
                         [](const auto& info) { return "Push" + std::to_string(static_cast<int>(info.param.x * 100)); });

TEST_F(Walking, PushExactlyAtTheThresholdChangesNothingThatFrame) {
  walker().allowPlayerRotation = 0.25f;
  stick().setValues(0.5f, 0);  // 0.25 exactly, in floats too
  const float blend = anim().getFloat("Blend");
  const kv::Quat heading = record().player.rotation();
  const kv::Vec3 moved = walk(0.5f, 0, 5);
  EXPECT_FLOAT_EQ(walker().Speed, 0.25f);
  EXPECT_FLOAT_EQ(anim().getFloat("Blend"), blend);
  EXPECT_EQ(record().player.rotation(), heading);
  EXPECT_NEAR(kv::length(moved), 0, 1e-5f);
}

TEST_F(Walking, BlendEasesUpWhileWalkingAndDownAtRest) {
  walk(0, 1, 60);
  EXPECT_GT(anim().getFloat("Blend"), 0.9f);
  const kv::Vec3 resting = walk(0, 0, 60);
  EXPECT_LT(anim().getFloat("Blend"), 0.05f);
  EXPECT_NEAR(kv::length(resting), 0, 1e-4f) << "released: no walking";
}

TEST_F(Walking, TurnCoversATenthOfWhatIsLeftEachFrame) {
  record().player.setRotation({});  // facing +z, away from the camera
  stick().setValues(1, 0);          // toward +x: a quarter turn
  frames(1);
  EXPECT_NEAR(kv::angleBetween({}, record().player.rotation()), 9.0f, 0.05f);
  frames(9);
  EXPECT_NEAR(kv::angleBetween({}, record().player.rotation()), 90.0f * (1 - std::pow(0.9f, 10.0f)), 0.1f);
  EXPECT_NEAR(kv::dot(record().player.rotation().up(), kv::kUp), 1.0f, 1e-4f) << "turns about the vertical only";
}

TEST_F(Walking, BlockedRotationKeepsTheCharacterWhereItIs) {
  walker().blockRotationPlayer = true;
  const kv::Quat heading = record().player.rotation();
  const kv::Vec3 moved = walk(1, 0, 30);
  EXPECT_NEAR(kv::length(moved), 0, 1e-4f);
  EXPECT_EQ(record().player.rotation(), heading);
  EXPECT_GT(anim().getFloat("Blend"), 0.5f);
}

TEST_F(Walking, LightOnReadsNoInput) {
  GUIevents* controls = hud().behaviour<GUIevents>();
  ASSERT_NE(controls, nullptr);
  controls->light.setActive(true);
  const kv::Vec3 moved = walk(0, 1, 30);
  EXPECT_NEAR(kv::length(moved), 0, 1e-4f);
  EXPECT_FLOAT_EQ(walker().InputZ, 0);
  controls->light.setActive(false);
  EXPECT_GT(kv::length(walk(0, 1, 10)), 0.5f);
}

TEST_F(Walking, AirbornePullGrowsByOnePerFrameWhateverTheFrameTime) {
  overThePit();
  ASSERT_FALSE(walker().isGrounded);
  for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 120}) {
    SCOPED_TRACE(dt);
    const float before = walker().verticalVel;
    frames(10, dt);
    EXPECT_FLOAT_EQ(walker().verticalVel, before - 10);
    EXPECT_FLOAT_EQ(walker().moveVector.y, walker().verticalVel * 0.2f * dt);
  }
}

TEST_F(Walking, LightOnStillPullsDown) {
  hud().behaviour<GUIevents>()->light.setActive(true);
  overThePit();
  const float before = walker().verticalVel;
  frames(5);
  EXPECT_FLOAT_EQ(walker().verticalVel, before - 5);
}

TEST_F(Walking, DisabledMovementNeitherWalksNorFalls) {
  overThePit();
  walker().setEnabled(false);
  const float pull = walker().verticalVel;
  const kv::Vec3 from = at();
  stick().setValues(0, 1);
  frames(20);
  EXPECT_FLOAT_EQ(walker().verticalVel, pull);
  EXPECT_NEAR(kv::length(at() - from), 0, 1e-5f);
}

// Needs a physics that reports ground: the free mover never does.
TEST_F(Walking, GroundedKeepsThePullItLandedWith) {
  if (!walker().isGrounded) GTEST_SKIP() << "no ground under the character: physics without collisions";
  const float pull = walker().verticalVel;
  EXPECT_LT(pull, 0.0f);
  frames(30);
  EXPECT_TRUE(walker().isGrounded);
  EXPECT_FLOAT_EQ(walker().verticalVel, pull) << "not reset on landing, not grown on the ground";
}

// The keyboard roller: the horizontal axis turns its body about x, the vertical about z, both
// scaled by its torque factor. A ball high above the pit, so nothing but the torque turns it.
struct Keys {
  const char* what;
  float h, v;
  float speed;
  kv::Vec3 turn;  // expected direction of the spin; zero for none
  friend void PrintTo(const Keys& k, std::ostream* os) { *os << k.what; }
};

class KeyboardRoller : public Walking, public ::testing::WithParamInterface<Keys> {};

TEST_P(KeyboardRoller, TorqueFollowsTheAxes) {
  const Keys k = GetParam();
  kv::Object ball = kv::createObject("Roller", record().levels.child(1));
  ball.setPosition(record().levelCheckPoints.at(1).position() + kv::Vec3{0, 60, 0});
  ball.add<kv::Collider>().setSphere(0.5f);
  const kv::RigidBody body = ball.add<kv::RigidBody>();
  ball.addBehaviour<PlayerController>().Speed = k.speed;
  game().engine().input().setAxis("Horizontal", k.h);
  game().engine().input().setAxis("Vertical", k.v);
  frames(10);
  const kv::Vec3 spin = body.angularVelocity();
  if (kv::length(k.turn) == 0) {
    EXPECT_NEAR(kv::length(spin), 0, 1e-5f);
    return;
  }
  if (kv::length(spin) == 0) GTEST_SKIP() << "no rigid bodies: physics without dynamics";
  EXPECT_NEAR(kv::dot(kv::normalized(spin), kv::normalized(k.turn)), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Movement, KeyboardRoller,
                         ::testing::Values(Keys{"Right", 1, 0, 50, {1, 0, 0}}, Keys{"Left", -1, 0, 50, {-1, 0, 0}},
                                           Keys{"Forward", 0, 1, 50, {0, 0, 1}}, Keys{"Diagonal", 0.5f, -1, 50, {0.5f, 0, -1}},
                                           Keys{"NoTorqueFactor", 1, 1, 0, {}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace playtest
