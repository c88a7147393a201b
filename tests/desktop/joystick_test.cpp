// The on-screen joystick under the mouse (a finger on a phone) and the arrow keys, through the
// window's own event handling: the values the game reads, and the character they move.
#include <SDL.h>

#include "platform/input.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

class Joystick : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    playLevel(1);
    stick_ = at("@GameManager.MainCanvas/\"Fixed Joystick\"");
    ring_ = referenceRect(stick_);
  }
  // A point of the ring: (0, 0) its middle, (1, 0) its right edge, (0, 1) its top.
  float ringX(float u) const { return ring_.x + ring_.w / 2 * (1 + u); }
  float ringY(float v) const { return ring_.y + ring_.h / 2 * (1 + v); }
  float horizontal() const { return stick_.get<kv::Joystick>().horizontal(); }
  float vertical() const { return stick_.get<kv::Joystick>().vertical(); }

  kv::Object stick_;
  engine::bridge::ScreenRect ring_;
};

TEST_F(Joystick, DragGivesTheStickValuesAndReleaseCentresIt) {
  struct Drag {
    const char* what;
    float fromU, fromV, toU, toV;  // on the ring
    float h, v;                    // what the game reads
  };
  const Drag drags[] = {
      {"to the right edge", 0, 0, 1, 0, 1, 0},
      {"to the top edge", 0, 0, 0, 1, 0, 1},
      {"halfway left", 0, 0, -0.5f, 0, -0.5f, 0},
      {"past the ring on a diagonal: no longer than the ring", 0, 0, 2, 2, 0.7071f, 0.7071f},
      {"from off the ring onto it: not the stick's finger", 1.6f, 0, 1, 0, 0, 0},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.what);
    mouse(SDL_MOUSEBUTTONDOWN, ringX(d.fromU), ringY(d.fromV));
    mouse(SDL_MOUSEMOTION, ringX(d.toU), ringY(d.toV));
    frames(1);
    EXPECT_NEAR(horizontal(), d.h, 0.02f);
    EXPECT_NEAR(vertical(), d.v, 0.02f);
    mouse(SDL_MOUSEBUTTONUP, ringX(d.toU), ringY(d.toV));
    frames(1);
    EXPECT_EQ(horizontal(), 0);
    EXPECT_EQ(vertical(), 0);
  }
}

TEST_F(Joystick, DragToTheRightWalksTheCharacterRightOfTheCameraUntilReleased) {
  const kv::Object player = at("@GameManager.player");
  const kv::Vec3 start = player.position();
  mouse(SDL_MOUSEBUTTONDOWN, ringX(0), ringY(0));
  mouse(SDL_MOUSEMOTION, ringX(1), ringY(0));
  frames(10);  // half a second
  EXPECT_NEAR(horizontal(), 1, 0.02f);
  const kv::Vec3 walked = player.position() - start;
  EXPECT_GT(kv::dot(walked, cameraRight()), 1.0f) << "the character did not walk right";
  EXPECT_NEAR(kv::dot(walked, cameraForward()), 0, 0.1f) << "the character drifted toward or away from the camera";

  mouse(SDL_MOUSEBUTTONUP, ringX(1), ringY(0));
  frames(1);
  const kv::Vec3 released = player.position();
  frames(5);
  EXPECT_LT(kv::length(player.position() - released), 0.01f) << "the character walks on with the stick let go";
}

// One knob, under the finger: dragged to the edge it has left the middle of the ring.
TEST_F(Joystick, KnobFollowsTheDrag) {
  const Picture idle = picture();
  const PixelRect ring = onScreen(stick_);
  const int side = ring.w * 2 / 5;  // about the knob's size
  const PixelRect middle{ring.x + (ring.w - side) / 2, ring.y + (ring.h - side) / 2, side, side};
  const PixelRect rightEdge{ring.x + ring.w - side, middle.y, side, side};
  mouse(SDL_MOUSEBUTTONDOWN, ringX(0), ringY(0));
  mouse(SDL_MOUSEMOTION, ringX(1), ringY(0));
  frames(1);
  const Picture dragged = picture();
  EXPECT_GT(meanDifference(idle, dragged, rightEdge), 25) << "no knob came to the ring's right edge";
  EXPECT_GT(meanDifference(idle, dragged, middle), 25) << "a knob stays in the middle of the ring while it is dragged";
}

TEST_F(Joystick, ArrowKeysSteerTheSameStick) {
  key(SDL_KEYDOWN, SDLK_RIGHT);
  frames(1);
  EXPECT_NEAR(horizontal(), 1, 1e-4f);
  EXPECT_NEAR(vertical(), 0, 1e-4f);
  key(SDL_KEYDOWN, SDLK_UP);
  frames(1);
  EXPECT_NEAR(horizontal(), 0.7071f, 1e-3f) << "two keys make a longer push than one";
  EXPECT_NEAR(vertical(), 0.7071f, 1e-3f);
  key(SDL_KEYUP, SDLK_RIGHT);
  key(SDL_KEYUP, SDLK_UP);
  frames(1);
  EXPECT_EQ(horizontal(), 0);
  EXPECT_EQ(vertical(), 0);
}

}  // namespace
}  // namespace desktop_test
