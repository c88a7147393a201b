// Clicks on the HUD's power-up buttons through the window: a button that is not interactable
// (spent, or busy while its power-up runs) does nothing when clicked, an interactable one
// spends a use and starts its power-up.
#include <SDL.h>

#include "platform/ui.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

class Click : public WindowTest {
 protected:
  bool lightOn() { return at("@GUIevents.light").activeInHierarchy(); }
  std::int64_t lightUses() { return intField("GameManager", "visibilityTimes"); }
};

TEST_F(Click, LightButtonSpendsItsUsesAndThenDoesNothing) {
  store("visibilityTimes", 0);     // a level gives 2 more
  store("visibilityDuration", 1);  // seconds
  playLevel(1);
  const kv::Object button = at("@GameManager.MainCanvas/ActivatingLight");
  ASSERT_EQ(lightUses(), 2);

  click(button);
  EXPECT_TRUE(lightOn());
  EXPECT_EQ(lightUses(), 1);
  click(button);  // busy while the light is on
  EXPECT_EQ(lightUses(), 1);

  wait(1.2f);
  ASSERT_FALSE(lightOn());
  ASSERT_TRUE(button.get<kv::Button>().interactable());
  click(button);
  EXPECT_TRUE(lightOn());
  EXPECT_EQ(lightUses(), 0);

  wait(1.2f);
  ASSERT_FALSE(lightOn());
  ASSERT_FALSE(button.get<kv::Button>().interactable()) << "the last use is spent";
  click(button);
  frames(2);
  EXPECT_FALSE(lightOn()) << "a spent light button lit the level";
  EXPECT_EQ(lightUses(), 0) << "a spent light button spent a use";
}

TEST_F(Click, AntiWallButtonClicksOnlyWhenReleasedOnItAndWhileItHasUses) {
  store("AntiWallTimes", 1);
  playLevel(1);
  const kv::Object button = at("@GameManager.MainCanvas/7/1");
  const kv::Object effect = at("@GameManager.player/\"AntiWall FX\"");
  const kv::Object wall = at("@GameManager.levels/1/tag:wall#0");
  ASSERT_FALSE(effect.activeInHierarchy());

  // pressed, then slid off before the release: no click
  const engine::bridge::ScreenRect r = referenceRect(button);
  mouse(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2);
  mouse(SDL_MOUSEMOTION, r.x - r.w, r.y + r.h / 2);
  mouse(SDL_MOUSEBUTTONUP, r.x - r.w, r.y + r.h / 2);
  frames(1);
  EXPECT_EQ(intField("GameManager", "AntiWallTimes"), 1);
  EXPECT_FALSE(effect.activeInHierarchy());

  click(button);
  EXPECT_EQ(intField("GameManager", "AntiWallTimes"), 0);
  EXPECT_TRUE(effect.activeInHierarchy());
  EXPECT_EQ(wall.tag(), "unwall");

  wait(5.2f);  // it lasts 5 s when no duration is stored
  ASSERT_FALSE(effect.activeInHierarchy());
  ASSERT_FALSE(button.get<kv::Button>().interactable());
  click(button);
  frames(2);
  EXPECT_EQ(intField("GameManager", "AntiWallTimes"), 0) << "a spent anti-wall button spent a use";
  EXPECT_FALSE(effect.activeInHierarchy()) << "a spent anti-wall button started the power-up";
  EXPECT_EQ(wall.tag(), "wall");
}

}  // namespace
}  // namespace desktop_test
