// Where a UI rectangle shows on the window's canvas: on 16:9 without insets exactly where the
// scene put it; on a wider screen its anchor follows the safe area's edges and middle, what
// sits inside a panel moves with the panel, a slide keeps its offset, and a wash stretched
// over the whole canvas reaches the screen's edges while what it holds keeps inside the insets.
#include <gtest/gtest.h>

#include "../core/fixture.h"
#include "engine/bridge/ui_geometry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using engine::bridge::ScreenRect;
using engine::bridge::UiCanvas;

struct Placed {
  const char* name;
  float ax, ay, ox, oy, w, h;
};

// On the phone canvas below: 2400 wide, 132 px of notch on the left, 96 on the right, 63 of home bar.
struct Case {
  Placed p;
  float x, y;  // bottom-left corner as shown on the phone canvas
};

const UiCanvas kPhone{2400, {132, 0, 96, 63}};

class UiGeometry : public ::testing::TestWithParam<Case> {
 protected:
  testing_support::EngineFixture f;
  kv::Object root, o;
  void SetUp() override {
    f.launch([this] {
      root = kv::createObject("UI");
      root.add<kv::UiRect>().setStretch();
      const Placed& p = GetParam().p;
      o = kv::createObject(p.name, root);
      o.add<kv::UiRect>().set(p.ax, p.ay, p.ox, p.oy, p.w, p.h);
    });
  }
  ScreenRect shown(const UiCanvas& c) { return engine::bridge::uiRectOf(f.engine.world(), o.id(), c); }
};

TEST_P(UiGeometry, On16By9ItStaysAndOnAPhoneItsAnchorFollowsTheSafeArea) {
  const Placed& p = GetParam().p;
  const ScreenRect same = shown(UiCanvas{});
  EXPECT_FLOAT_EQ(same.x, p.ax * 1920 + p.ox - p.w / 2);
  EXPECT_FLOAT_EQ(same.y, p.ay * 1080 + p.oy - p.h / 2);
  const ScreenRect phone = shown(kPhone);
  EXPECT_FLOAT_EQ(phone.x, GetParam().x);
  EXPECT_FLOAT_EQ(phone.y, GetParam().y);
  EXPECT_FLOAT_EQ(phone.w, p.w);
  EXPECT_FLOAT_EQ(phone.h, p.h);
}

// safe area: x 132..2304 (2172 wide), y 63..1080 (1017 high)
INSTANTIATE_TEST_SUITE_P(
    Anchors, UiGeometry,
    ::testing::Values(Case{{"bottom left", 0, 0, 270, 270, 380, 380}, 132 + 270 - 190, 63 + 270 - 190},
                      Case{{"top right", 1, 1, -100, -100, 150, 150}, 2304 - 100 - 75, 1080 - 100 - 75},
                      Case{{"middle", 0.5f, 0.5f, 0, 0, 820, 680}, 132 + 1086 - 410, 63 + 508.5f - 340},
                      Case{{"right edge middle", 1, 0.5f, -110, 150, 150, 150}, 2304 - 110 - 75, 63 + 508.5f + 150 - 75}),
    [](const auto& info) {
      std::string n = info.param.p.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(UiGeometryTree, ChildrenMoveWithTheirPanelAndASlideKeepsItsOffset) {
  testing_support::EngineFixture f;
  kv::Object panel, button, wash, inWash;
  f.launch([&] {
    const kv::Object root = kv::createObject("UI");
    root.add<kv::UiRect>().setStretch();
    panel = kv::createObject("Corner", root);
    panel.add<kv::UiRect>().set(1, 1, -187, -100, 324, 150);
    button = kv::createObject("Menu", panel);
    button.add<kv::UiRect>().set(0.5f, 0.5f, -87, 0, 150, 150);
    wash = kv::createObject("Dim", root);
    wash.add<kv::UiRect>().setStretch();
    inWash = kv::createObject("Card", wash);
    inWash.add<kv::UiRect>().set(0, 0, 100, 100, 144, 144);
  });
  engine::World& w = f.engine.world();
  const ScreenRect p = engine::bridge::uiRectOf(w, panel.id(), kPhone);
  const ScreenRect b = engine::bridge::uiRectOf(w, button.id(), kPhone);
  EXPECT_FLOAT_EQ(b.x - p.x, 162 - 87 - 75);  // where it sat in the panel as built
  EXPECT_FLOAT_EQ(p.x + p.w, 2304 - 187 + 162);

  // a slide moves it from where it shows, by as much as it moved
  panel.setPosition(panel.position() + kv::Vec3{0, 210, 0});
  EXPECT_FLOAT_EQ(engine::bridge::uiRectOf(w, button.id(), kPhone).y, b.y + 210);

  // the wash covers the whole screen, what it holds keeps inside the insets
  engine::bridge::UiFrame f0 = engine::bridge::rootFrame(kPhone);
  const engine::bridge::UiFrame ui = engine::bridge::frameOf(w, wash.parent().id(), f0, kPhone);
  const engine::bridge::UiFrame dim = engine::bridge::frameOf(w, wash.id(), ui, kPhone);
  EXPECT_TRUE(dim.bleeds);
  EXPECT_FLOAT_EQ(dim.drawn.x, 0);
  EXPECT_FLOAT_EQ(dim.drawn.w, 2400);
  EXPECT_FLOAT_EQ(dim.shown.x, 132);
  const ScreenRect card = engine::bridge::uiRectOf(w, inWash.id(), kPhone);
  EXPECT_FLOAT_EQ(card.x, 132 + 100 - 72);
  EXPECT_FLOAT_EQ(card.y, 63 + 100 - 72);
}

}  // namespace
