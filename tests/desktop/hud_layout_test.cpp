// The play HUD on a level where every power-up shows: no two controls a thumb can press
// share any part of the screen, and each is on it, as the level starts and when the power-up
// group comes back after going.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

struct Control {
  std::string name;
  engine::bridge::ScreenRect rect;
};

bool overlap(const engine::bridge::ScreenRect& a, const engine::bridge::ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class HudLayout : public WindowTest {
 protected:
  void expectControlsApart(const char* when) {
    SCOPED_TRACE(when);
    std::vector<Control> controls;
    std::vector<kv::Object> open{at("@GameManager.MainCanvas")};
    while (!open.empty()) {
      const kv::Object o = open.back();
      open.pop_back();
      if (!o.activeInHierarchy()) continue;
      if (o.get<kv::Button>() || o.get<kv::Slider>() || o.get<kv::Joystick>()) controls.push_back({o.name(), referenceRect(o)});
      for (int i = 0; i < o.childCount(); ++i) open.push_back(o.child(i));
    }
    ASSERT_GE(controls.size(), 9u) << "pause, joystick, light, eagle vision, three power-ups, restart, menu";
    const float width = game().renderer().ui().referenceWidth();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const engine::bridge::ScreenRect& r = controls[i].rect;
      // a card waiting off the edge to slide in counts as not there; anything else shows at
      // least most of itself (a tab may peek from an edge)
      const float shownW = std::min(r.x + r.w, width) - std::max(r.x, 0.0f);
      const float shownH = std::min(r.y + r.h, 1080.0f) - std::max(r.y, 0.0f);
      if (shownW <= 0 || shownH <= 0) continue;
      EXPECT_GE(shownW * shownH, 0.6f * r.w * r.h) << controls[i].name << " is mostly off the screen";
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(overlap(r, controls[j].rect)) << controls[i].name << " overlaps " << controls[j].name;
    }
  }
};

TEST_F(HudLayout, ControlsOfAFullHudNeverOverlap) {
  for (const char* key : {"visibilityTimes", "EagleVisionTimes", "SlowDownTimes", "AntiWallTimes", "AntiObstaclesTimes"}) store(key, 3);
  playLevel(34);  // eagle vision shows from level 30 on, slow-down from 20
  expectControlsApart("as the level starts");

  // The group goes after its 23 s, put where a continued level shows it again.
  const kv::Object group = at("@GameManager.MainCanvas/7");
  wait(25);
  ASSERT_FALSE(group.activeInHierarchy());
  group.setActive(true);  // as a continue shows it
  frames(1);
  expectControlsApart("with the group shown again");
}

}  // namespace
}  // namespace desktop_test
