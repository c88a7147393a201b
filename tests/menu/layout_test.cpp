// The menu's layout on the 1920 x 1080 reference canvas: on every screen each control lies
// on the canvas and no two controls a thumb could hit overlap, except a control drawn inside
// another (a skin entry's buy control).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/components.h"
#include "engine/core/world.h"
#include "fifty_levels.h"
#include "menu_game.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using menutest::MenuGame;

struct Box {
  float left, bottom, right, top;
  kv::Object object;
};

Box boxOf(kv::Object o) {
  auto* r = engine::Engine::current()->world().component<engine::UiRectComponent>(o.id(), kv::ComponentKind::UiRect);
  const kv::Vec3 p = o.position();
  const float left = p.x - r->pivotX * r->width;
  const float bottom = p.y - r->pivotY * r->height;
  return {left, bottom, left + r->width, bottom + r->height, o};
}

bool inside(kv::Object o, kv::Object ancestor) {
  for (kv::Object p = o.parent(); p; p = p.parent())
    if (p == ancestor) return true;
  return false;
}

// The controls of one screen: its buttons and sliders, and the top bar's, which stay in view.
void collect(kv::Object o, std::vector<Box>& out) {
  if (!o.activeSelf()) return;
  if (o.get<kv::Button>() || o.get<kv::Slider>()) out.push_back(boxOf(o));
  for (int i = 0; i < o.childCount(); ++i) collect(o.child(i), out);
}

void expectClear(const std::vector<Box>& controls, const std::string& screen) {
  for (const Box& b : controls) {
    EXPECT_GE(b.left, 0) << screen << ": " << b.object.name();
    EXPECT_GE(b.bottom, 0) << screen << ": " << b.object.name();
    EXPECT_LE(b.right, 1920) << screen << ": " << b.object.name();
    EXPECT_LE(b.top, 1080) << screen << ": " << b.object.name();
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Box& a = controls[i];
      const Box& b = controls[j];
      if (inside(a.object, b.object) || inside(b.object, a.object)) continue;
      const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
      EXPECT_TRUE(apart) << screen << ": " << a.object.name() << " overlaps " << b.object.name();
    }
}

TEST(MenuLayout, NoScreenHasOverlappingOrOffCanvasControls) {
  // fifty levels and every level page open, so the whole grid is laid out
  const menutest::FiftyLevels levels;
  MenuGame game({{"highlevel", 49}, {"doneSecondChallenge", 1}});
  ASSERT_EQ(UIManager::instance->levelsLOLO.size(), 50u);
  ASSERT_TRUE(UIManager::instance);
  const kv::Object menu = game.menu().object();
  std::vector<Box> bar;
  collect(menu.childNamed("Settings"), bar);
  collect(menu.childNamed("Coins"), bar);
  ASSERT_EQ(bar.size(), 1u);
  for (const char* name : {"Home", "Levels", "Skins", "PowerUps", "Challenges", "Store", "Settings Panel", "Notyet"}) {
    const kv::Object screen = menu.childNamed(name);
    ASSERT_TRUE(screen) << name;
    screen.setActive(true);
    std::vector<Box> controls = bar;
    collect(screen, controls);
    EXPECT_GT(controls.size(), bar.size()) << name;
    expectClear(controls, name);
    screen.setActive(false);
  }
}

}  // namespace
