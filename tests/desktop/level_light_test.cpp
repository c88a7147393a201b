// A level in the dark shows little but the character's own pool of light; the light power-up
// lights the whole maze for its few seconds, and then the dark comes back.
#include <cmath>

#include "window_fixture.h"

namespace desktop_test {
namespace {

class LevelLight : public WindowTest {
 protected:
  // The screen the maze shows through: right of the joystick, left of the light button, below
  // the top row of controls.
  PixelRect mazeArea() {
    const PixelRect stick = onScreen(at("@GameManager.MainCanvas/\"Fixed Joystick\""));
    const PixelRect light = onScreen(at("@GameManager.MainCanvas/ActivatingLight"));
    const PixelRect pause = onScreen(at("@GameManager.MainCanvas/Pause"));
    const int left = stick.x + stick.w, top = pause.y + pause.h;
    return {left, top, light.x - left, kHeight - top};
  }
};

TEST_F(LevelLight, DarkLevelIsDarkExceptAroundTheCharacter) {
  playLevel(1);
  const Picture dark = picture();
  const PixelRect maze = mazeArea();
  ASSERT_GT(maze.w, kWidth / 3);
  float cx = 0, cy = 0;  // the character's middle
  ASSERT_TRUE(onScreen(at("@GameManager.player").position() + kv::Vec3{0, 0.5f, 0}, &cx, &cy));
  ASSERT_TRUE(cx > static_cast<float>(maze.x) && cx < static_cast<float>(maze.x + maze.w) && cy > static_cast<float>(maze.y) &&
              cy < static_cast<float>(maze.y + maze.h))
      << "the character shows at " << cx << "," << cy << ", outside the maze's part of the screen";

  const float mean = dark.meanLuminance(maze);
  const float near = dark.meanLuminanceAround(maze, cx, cy, 0, 80);
  const float far = dark.meanLuminanceAround(maze, cx, cy, 300, 1e9f);
  EXPECT_LT(mean, 30) << "the maze is not dark";
  EXPECT_LT(far, 22) << "the maze away from the character is not dark";
  EXPECT_GT(near, 1.5f * far) << "no pool of light around the character: near " << near << ", far " << far;
  const Picture::Spot brightest = dark.brightestSpot(maze, 10);
  EXPECT_LT(std::hypot(static_cast<float>(brightest.x) - cx, static_cast<float>(brightest.y) - cy), 160)
      << "the brightest place (" << brightest.luminance << " at " << brightest.x << "," << brightest.y
      << ") is far from the character at " << cx << "," << cy;
}

TEST_F(LevelLight, TheLightBrightensTheMazeUntilItRunsOut) {
  playLevel(1);
  const PixelRect maze = mazeArea();
  const float dark = picture().meanLuminance(maze);

  call("GUIevents", "OnActivatingLight");
  frames(1);  // the very frame drawn after the light goes on is lit, still from the play camera
  const float first = picture().meanLuminance(maze);
  EXPECT_GT(first, 2 * dark) << "dark " << dark << ", the first frame of the light " << first;
  settleCamera();  // the blend to the level's overview camera
  ASSERT_TRUE(at("@GUIevents.light").activeInHierarchy());
  const float lit = picture().meanLuminance(maze);
  EXPECT_GT(lit, 3 * dark) << "dark " << dark << ", lit " << lit;
  EXPECT_GT(lit, 60) << "the lit maze is still dim";

  wait(5);         // the light lasts 5 s when no duration is stored
  settleCamera();  // and the blend back to the character
  ASSERT_FALSE(at("@GUIevents.light").activeInHierarchy());
  const float after = picture().meanLuminance(maze);
  EXPECT_LT(after, 1.3f * dark) << "dark " << dark << " at first, " << after << " once the light ran out";
}

}  // namespace
}  // namespace desktop_test
