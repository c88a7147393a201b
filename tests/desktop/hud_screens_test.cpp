// What the play screens show beyond their layout: in the lit overview the character and the
// goal are marked so that they read at its height, and a death hits with a red flash that
// fades within a second.
#include <algorithm>
#include <cstdint>
#include <string>

#include "window_fixture.h"

namespace desktop_test {
namespace {

struct Colour {
  float r = 0, g = 0, b = 0;
};

// Mean colour of the pixels of the picture whose distance from (x, y) lies in [from, to).
Colour meanAround(const Picture& p, float x, float y, float from, float to) {
  Colour sum;
  int n = 0;
  for (int py = std::max(0, static_cast<int>(y - to)); py < std::min(p.height, static_cast<int>(y + to) + 1); ++py)
    for (int px = std::max(0, static_cast<int>(x - to)); px < std::min(p.width, static_cast<int>(x + to) + 1); ++px) {
      const float d = std::hypot(static_cast<float>(px) - x, static_cast<float>(py) - y);
      if (d < from || d >= to) continue;
      const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(px)) * 4;
      sum.r += p.rgba[i];
      sum.g += p.rgba[i + 1];
      sum.b += p.rgba[i + 2];
      ++n;
    }
  if (n > 0) sum = {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
  return sum;
}

Colour meanOf(const Picture& p) {
  return meanAround(p, p.width / 2.0f, p.height / 2.0f, 0, static_cast<float>(p.width + p.height));
}

float yellowness(Colour c) { return (c.r + c.g) / 2 - c.b; }
float greenness(Colour c) { return c.g - (c.r + c.b) / 2; }
float redness(Colour c) { return c.r - (c.g + c.b) / 2; }

class HudScreens : public WindowTest {};

TEST_F(HudScreens, TheLitOverviewMarksTheCharacterAndTheGoal) {
  store("visibilityTimes", 3);
  playLevel(2);
  const kv::Object player = at("@GameManager.player");
  const kv::Object goal = at("@GameManager.levels/2/tag:win#0");
  call("GUIevents", "OnActivatingLight");
  settleCamera();
  const Picture lit = picture();
  const Colour all = meanOf(lit);
  float px = 0, py = 0, gx = 0, gy = 0;
  // the marks float over the wall tops
  const kv::Vec3 over{0, 2.2f, 0};
  ASSERT_TRUE(onScreen(player.position() + over, &px, &py));
  ASSERT_TRUE(onScreen(goal.position() + over, &gx, &gy));
  // the marks' size on the screen: a ring some two cells across, a few pixels at this height
  float ex = 0, ey = 0;
  ASSERT_TRUE(onScreen(player.position() + over + cameraRight() * 1.2f, &ex, &ey));
  const float ring = std::hypot(ex - px, ey - py);
  ASSERT_GT(ring, 3.0f) << "the overview is too far up to judge";
  // the most coloured band of a quarter ring's width, between `from` and `to` rings out
  const auto strongest = [&lit, ring](float x, float y, float from, float to, float (*measure)(Colour)) {
    float best = -255;
    for (float k = from; k < to; k += 0.25f) best = std::max(best, measure(meanAround(lit, x, y, k * ring, (k + 0.25f) * ring)));
    return best;
  };
  EXPECT_GT(strongest(px, py, 0.5f, 2, yellowness), yellowness(all) + 60) << "no ring round the character";
  // beyond the goal's own pad: a wide ring that reads from the overview's height
  EXPECT_GT(strongest(gx, gy, 1, 3, greenness), greenness(all) + 40) << "no ring round the goal";

  // in the dark the marks are not there
  wait(8);
  settleCamera();
  const Picture dark = picture();
  ASSERT_TRUE(onScreen(player.position(), &px, &py));
  EXPECT_LT(yellowness(meanAround(dark, px, py, 2.5f * ring, 4.0f * ring)), 30) << "the character's mark shows in the dark";
}

TEST_F(HudScreens, ADeathFlashesRedAndTheFlashFades) {
  playLevel(2);
  const Colour before = meanOf(picture());
  const kv::Object player = at("@GameManager.player");
  const kv::Object wall = kv::createObject("test wall");
  wall.setTag("wall");
  game().session().engine().deliverContact({engine::ContactEvent::Kind::Solid, player.id(), wall.id()});
  frames(3);
  const Colour hit = meanOf(picture());
  EXPECT_GT(redness(hit), redness(before) + 20) << "no flash as the death hits";
  frames(static_cast<int>(1.0f / kDt));
  const Colour after = meanOf(picture());
  EXPECT_LT(redness(after), redness(before) + 8) << "the flash stays";
}

}  // namespace
}  // namespace desktop_test
