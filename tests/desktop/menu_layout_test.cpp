// Each menu screen as the player sees it, with the top bar over it: no two controls share any
// part of the screen (but for a card's own buttons on it), and each is on it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

using engine::desktop::ScreenRect;

struct Control {
  std::string name;
  ScreenRect rect;
};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class MenuLayout : public WindowTest {
 protected:
  // The active buttons and sliders at or below `o`, with their names for messages.
  void collect(kv::Object o, const std::string& path, std::vector<Control>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.get<kv::Button>() || o.get<kv::Slider>()) out.push_back({path, referenceRect(o)});
    for (int i = 0; i < o.childCount(); ++i) collect(o.child(i), path + "/" + o.child(i).name(), out);
  }

  void expectApart(const std::vector<Control>& controls) {
    const float width = game().renderer().ui().referenceWidth();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const ScreenRect& r = controls[i].rect;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width + 0.5f && r.y + r.h <= 1080.5f)
          << controls[i].name << " leaves the screen";
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        // a card the player can tap may hold its own buttons: those sit on it by design
        if (controls[j].name.rfind(controls[i].name + "/", 0) == 0) continue;
        EXPECT_FALSE(overlap(r, controls[j].rect)) << controls[i].name << " overlaps " << controls[j].name;
      }
    }
  }
};

TEST_F(MenuLayout, NoScreenHasOverlappingControls) {
  store("highlevel", 49);  // every level button open, every shop panel unlocked
  store("Coin", 5000);
  relaunch();
  const kv::Object menu = kv::findRoot("Menu");
  ASSERT_TRUE(menu);
  const char* screens[] = {"Home", "Levels", "Skins", "PowerUps", "Challenges", "Store", "Settings Panel"};
  for (const char* name : screens) {
    SCOPED_TRACE(name);
    for (const char* other : screens) menu.childNamed(other).setActive(std::string(other) == name);
    frames(1);
    std::vector<Control> controls;
    // the top bar, and the screen itself
    for (int i = 0; i < menu.childCount(); ++i) {
      const kv::Object c = menu.child(i);
      const bool isScreen = std::find_if(std::begin(screens), std::end(screens), [&](const char* s) { return c.name() == s; }) != std::end(screens);
      if (isScreen ? c.name() == name : (c.get<kv::Button>() || c.get<kv::Slider>())) collect(c, c.name(), controls);
    }
    EXPECT_FALSE(controls.empty());
    expectApart(controls);
  }
}

}  // namespace
}  // namespace desktop_test
