// What a power-up button tells the player at a glance: a spent one is dimmed, one with uses
// shows its picture at full strength.
#include "platform/ui.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

class ButtonLook : public WindowTest {
 protected:
  // The middle of a button, above its count label in the lower corner: where its picture sits.
  PixelRect pictureArea(kv::Object button) {
    const PixelRect r = onScreen(button);
    const PixelRect count = onScreen(button.childNamed("Count"));
    const int inset = r.w / 4;
    return {r.x + inset, r.y + inset, r.w - 2 * inset, count.y - (r.y + inset)};
  }
};

TEST_F(ButtonLook, SpentPowerUpIsDimmedAndTheRestOfTheHudIsNot) {
  const char* kAntiWall = "@GameManager.MainCanvas/7/1";
  store("AntiWallTimes", 3);
  playLevel(1);
  ASSERT_TRUE(at(kAntiWall).get<kv::Button>().interactable());
  const PixelRect button = onScreen(at(kAntiWall));
  const PixelRect pause = onScreen(at("@GameManager.MainCanvas/Pause"));
  const Picture withUses = picture();

  relaunch();
  store("AntiWallTimes", 0);
  playLevel(1);
  ASSERT_FALSE(at(kAntiWall).get<kv::Button>().interactable());
  const Picture spent = picture();

  EXPECT_GT(meanDifference(withUses, spent, button), 8) << "a spent button looks like one with uses";
  EXPECT_LT(spent.meanLuminance(button), withUses.meanLuminance(button) - 10)
      << "the spent button is not the dimmer one: " << spent.meanLuminance(button) << " against "
      << withUses.meanLuminance(button);
  EXPECT_LT(meanDifference(withUses, spent, pause), 1) << "the pause button changed with the anti-wall's uses";
}

// A power-up's count label ("5X") is not the button's words: its picture stays.
TEST_F(ButtonLook, PowerUpsWithUsesShowTheirPictures) {
  store("visibilityTimes", 3);
  store("AntiWallTimes", 3);
  store("AntiObstaclesTimes", 3);
  playLevel(1);
  const Picture frame = picture();
  for (const char* path :
       {"@GameManager.MainCanvas/ActivatingLight", "@GameManager.MainCanvas/7/1", "@GameManager.MainCanvas/7/2"}) {
    SCOPED_TRACE(path);
    const kv::Object button = at(path);
    ASSERT_TRUE(button.get<kv::Button>().interactable());
    // a bare button face is shaded from top to bottom only (it measures 0 to 0.2 here)
    EXPECT_GT(frame.detailAlongRows(pictureArea(button)), 2.5f) << "no picture on the button";
  }
}

}  // namespace
}  // namespace desktop_test
