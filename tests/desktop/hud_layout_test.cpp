// The play HUD on a level where every power-up shows: no two controls a thumb can press
// share any part of the screen, and each is on it, as the level starts and when the power-up
// group comes back after going. On a phone's wider screen the controls spread to its edges
// inside the notch and the home bar, the picture fills the width, and the level's start and
// goal show clear of every control in the lit overview; on a 16:9 window nothing moves.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/components.h"
#include "platform/camera.h"
#include "platform/input.h"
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
 public:
  // what the table of HUD states does to reach its state
  void press(const char* path) { click(at(path)); }
  void pass(float seconds) { wait(seconds); }
  void show(const char* path) { at(path).setActive(true); }
  kv::Object object(const char* path) { return at(path); }

 protected:
  // The controls under `root` a thumb can press now (active ones), as shown.
  std::vector<Control> pressable(kv::Object root) {
    std::vector<Control> controls;
    std::vector<kv::Object> open{root};
    while (!open.empty()) {
      const kv::Object o = open.back();
      open.pop_back();
      if (!o.activeInHierarchy()) continue;
      if (o.get<kv::Button>() || o.get<kv::Slider>() || o.get<kv::Joystick>()) controls.push_back({o.name(), referenceRect(o)});
      for (int i = 0; i < o.childCount(); ++i) open.push_back(o.child(i));
    }
    return controls;
  }

  void expectControlsApart(const char* when) {
    SCOPED_TRACE(when);
    const std::vector<Control> controls = pressable(at("@GameManager.MainCanvas"));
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
  for (const char* key : {"visibilityTimes", "EagleVisionTimes", "SlowDownTimes", "AntiWallTimes", "AntiObstaclesTimes"})
    store(key, 3);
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

// The space between two rectangles that do not overlap: the larger of the two axis gaps.
float gapBetween(const engine::bridge::ScreenRect& a, const engine::bridge::ScreenRect& b) {
  const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
  const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
  return std::max(dx, dy);
}

// A thumb on a phone about 360 dp tall needs 48 dp (144 reference pixels) under it, and 8 dp
// (24 px) between neighbours, or it presses the wrong one.
constexpr float kTouch = 144;
constexpr float kTouchGap = 24;

struct HudState {
  const char* name;
  int level;
  const char* root;                       // the controls looked at: the HUD, or an open panel's
  std::function<void(HudLayout&)> bring;  // from the level's start to the state
};

void PrintTo(const HudState& s, std::ostream* os) { *os << s.name; }

class HudTouchTargets : public HudLayout, public ::testing::WithParamInterface<HudState> {};

TEST_P(HudTouchTargets, EveryControlIsThumbSizedAndApartFromItsNeighbours) {
  for (const char* key : {"visibilityTimes", "EagleVisionTimes", "SlowDownTimes", "AntiWallTimes", "AntiObstaclesTimes"})
    store(key, 3);
  playLevel(GetParam().level);
  if (GetParam().bring) GetParam().bring(*this);
  frames(2);
  const std::vector<Control> controls = pressable(at(GetParam().root));
  ASSERT_GE(controls.size(), 2u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const engine::bridge::ScreenRect& r = controls[i].rect;
    if (r.y >= 1080) continue;  // a card waiting above the screen
    EXPECT_GE(std::min(r.w, r.h), kTouch) << controls[i].name << " is " << r.w << " x " << r.h;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (controls[j].rect.y >= 1080) continue;
      EXPECT_GE(gapBetween(r, controls[j].rect), kTouchGap) << controls[i].name << " and " << controls[j].name;
    }
  }
}

void openPause(HudLayout& t);
void openHint(HudLayout& t);
void showVictory(HudLayout& t);
void showGameOver(HudLayout& t);

INSTANTIATE_TEST_SUITE_P(States, HudTouchTargets,
                         ::testing::Values(HudState{"full_hud", 34, "@GameManager.MainCanvas", {}},
                                           HudState{"tutorial", 0, "@GameManager.MainCanvas", {}},
                                           HudState{"paused", 34, "@GameManager.MainCanvas/Settings", openPause},
                                           HudState{"hint_open", 34, "@GameManager.MainCanvas", openHint},
                                           HudState{"victory", 34, "@GameManager.MainCanvas", showVictory},
                                           HudState{"game_over", 34, "@GameManager.MainCanvas", showGameOver}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the 16:9 window without insets every control is where the scene laid it out.
TEST_F(HudLayout, OnA16By9WindowEveryControlIsWhereTheSceneLaidItOut) {
  for (const char* key : {"visibilityTimes", "EagleVisionTimes", "SlowDownTimes", "AntiWallTimes", "AntiObstaclesTimes"})
    store(key, 3);
  playLevel(34);
  ASSERT_FLOAT_EQ(game().scene().canvas().width, 1920);
  std::vector<kv::Object> open{at("@GameManager.MainCanvas")};
  int checked = 0;
  while (!open.empty()) {
    const kv::Object o = open.back();
    open.pop_back();
    for (int i = 0; i < o.childCount(); ++i) open.push_back(o.child(i));
    const kv::UiRect r = o.get<kv::UiRect>();
    if (!r || !o.activeInHierarchy()) continue;
    const engine::bridge::ScreenRect shown = referenceRect(o);
    const kv::Vec3 pivot = o.position();
    EXPECT_NEAR(shown.x + shown.w / 2, pivot.x, 0.01f) << o.name();
    EXPECT_NEAR(shown.y + shown.h / 2, pivot.y, 0.01f) << o.name();
    EXPECT_NEAR(shown.w, r.width(), 0.01f) << o.name();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

struct Screen {
  const char* name;
  int width, height;              // window pixels
  engine::bridge::SafeArea safe;  // reference pixels
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class PhoneScreen : public HudLayout, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    HudLayout::SetUp();
    if (HasFatalFailure()) return;
    SDL_SetWindowSize(game().window().sdlWindow(), GetParam().width, GetParam().height);
    const engine::bridge::SafeArea& s = GetParam().safe;
    game().scene().setSafeArea(s.left, s.top, s.right, s.bottom);
    frames(2);
    ASSERT_EQ(game().renderer().width(), GetParam().width) << "the window did not take its new size";
  }
};

// At a phone's shape every control a thumb can press lies inside the safe area, apart from
// every other, and the HUD's washes and the 3D picture reach both edges of the screen.
TEST_P(PhoneScreen, ControlsSpreadToTheSafeEdgesAndThePictureFillsTheWidth) {
  for (const char* key : {"visibilityTimes", "EagleVisionTimes", "SlowDownTimes", "AntiWallTimes", "AntiObstaclesTimes"})
    store(key, 3);
  playLevel(34);
  const engine::bridge::UiCanvas& canvas = game().scene().canvas();
  const float expectedWidth = 1080.0f * static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
  ASSERT_NEAR(canvas.width, expectedWidth, 1.0f);
  const engine::bridge::ScreenRect safe = canvas.safeRect();

  const std::vector<Control> controls = pressable(at("@GameManager.MainCanvas"));
  ASSERT_GE(controls.size(), 9u);
  float leftmost = canvas.width, rightmost = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const engine::bridge::ScreenRect& r = controls[i].rect;
    // a card waiting above the top edge to slide in is not on the screen at all
    if (r.y >= 1080) continue;
    EXPECT_GE(r.x, safe.x - 0.01f) << controls[i].name << " reaches into the left inset";
    EXPECT_GE(r.y, safe.y - 0.01f) << controls[i].name << " reaches into the bottom inset";
    EXPECT_LE(r.x + r.w, safe.x + safe.w + 0.01f) << controls[i].name << " reaches into the right inset";
    EXPECT_LE(r.y + r.h, safe.y + safe.h + 0.01f) << controls[i].name << " reaches into the top inset";
    leftmost = std::min(leftmost, r.x);
    rightmost = std::max(rightmost, r.x + r.w);
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(overlap(r, controls[j].rect)) << controls[i].name << " overlaps " << controls[j].name;
  }
  // the corners' controls sit at the safe edges, not inside a centred 16:9 box
  EXPECT_LT(leftmost - safe.x, 100) << "the left column stays in a centred 16:9 box";
  EXPECT_LT(safe.x + safe.w - rightmost, 100) << "the right column stays in a centred 16:9 box";

  // eagle vision's red wash covers the picture to both edges, notch included
  call("GUIevents", "ShowTraps");
  frames(2);
  const Picture p = picture();
  for (int x : {1, p.width / 2, p.width - 2}) {
    const std::size_t i =
        (static_cast<std::size_t>(p.height / 2) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    EXPECT_GT(p.rgba[i], p.rgba[i + 1] + 2) << "column " << x << " has no red wash";
  }
  // the camera's picture is as wide as the window: its right edge shows what lies right of view
  const kv::Object cam = kv::Camera::main().object();
  const float halfWidth = std::tan(kv::Camera::main().fieldOfView() * 3.14159265f / 360.0f) * static_cast<float>(p.width) /
                          static_cast<float>(p.height);
  float sx = 0, sy = 0;
  ASSERT_TRUE(onScreen(cam.position() + cam.forward() * 10 + cam.right() * (10 * halfWidth * 0.98f), &sx, &sy));
  EXPECT_GT(sx, 0.97f * static_cast<float>(p.width));
  EXPECT_LT(sx, static_cast<float>(p.width));
}

// With the light on, the overview shows the level's start and goal where no control covers them.
TEST_P(PhoneScreen, TheOverviewShowsStartAndGoalClearOfTheControls) {
  store("visibilityTimes", 9);
  for (int level : {2, 7, 19, 23, 34}) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level != 2) relaunch();
    playLevel(level);
    const kv::Object start = at("@GameManager.levelCheckPoints[" + std::to_string(level) + "]");
    const kv::Object goal = at("@GameManager.levels/" + std::to_string(level) + "/tag:win#0");
    call("GUIevents", "OnActivatingLight");
    settleCamera();
    const std::vector<Control> controls = pressable(at("@GameManager.MainCanvas"));
    const float s = uiScale();
    for (const kv::Object& mark : {start, goal}) {
      float px = 0, py = 0;
      ASSERT_TRUE(onScreen(mark.position(), &px, &py)) << mark.name() << " is behind the camera";
      const float x = px / s, y = (static_cast<float>(game().renderer().height()) - py) / s;
      EXPECT_GT(x, 0);
      EXPECT_LT(x, game().scene().canvas().width);
      EXPECT_GT(y, 0);
      EXPECT_LT(y, 1080);
      for (const Control& c : controls) EXPECT_FALSE(c.rect.contains(x, y)) << mark.name() << " lies under " << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PhoneScreen,
                         ::testing::Values(Screen{"phone_20by9_notch_left", 1200, 540, {132, 0, 96, 63}},
                                           Screen{"phone_19_5by9", 1170, 540, {110, 0, 110, 50}},
                                           Screen{"desktop_16by9", 1280, 720, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

void openPause(HudLayout& t) { t.press("@GameManager.MainCanvas/Pause"); }
void openHint(HudLayout& t) {
  t.press("@GameManager.MainCanvas/Hint/Tab");
  t.pass(1);
}
void showVictory(HudLayout& t) {
  // as the victory shows it: the thumb controls go, the panel comes
  for (const char* p : {"@GameManager.MainCanvas/\"Fixed Joystick\"", "@GameManager.MainCanvas/ActivatingLight",
                        "@GameManager.MainCanvas/EagleVision", "@GameManager.MainCanvas/PowerUps"})
    t.object(p).setActive(false);
  t.show("@GameManager.MainCanvas/Victory");
}
void showGameOver(HudLayout& t) {
  t.object("@GameManager.MainCanvas/\"Fixed Joystick\"").setActive(false);
  t.show("@GameManager.MainCanvas/GameOver");
  t.show("@GameManager.MainCanvas/GameOver/Revive");
}

// The pause screen dims the level and takes every press outside its card: the light stays
// unpressed, the restart does not restart; its own controls still work.
TEST_F(HudLayout, WhilePausedOnlyThePauseScreenTakesPresses) {
  store("visibilityTimes", 3);
  playLevel(2);
  const std::int64_t lights = intField("GameManager", "visibilityTimes");
  const int loads = game().session().engine().sceneLoads();
  const PixelRect lightButton = onScreen(at("@GameManager.MainCanvas/ActivatingLight"));
  const float before = picture().meanLuminance(lightButton);
  click(at("@GameManager.MainCanvas/Pause"));
  frames(2);
  ASSERT_TRUE(at("@GameManager.MainCanvas/Settings").activeInHierarchy());
  EXPECT_LT(picture().meanLuminance(lightButton), 0.7f * before) << "what lies under the pause screen is not dimmed";
  for (const char* path : {"@GameManager.MainCanvas/ActivatingLight", "@GameManager.MainCanvas/Corner/Restart",
                           "@GameManager.MainCanvas/Pause", "@GameManager.MainCanvas/\"Fixed Joystick\""}) {
    click(at(path));
    frames(1);
  }
  EXPECT_EQ(intField("GameManager", "visibilityTimes"), lights) << "the light took a press under the pause screen";
  EXPECT_FALSE(at("@GUIevents.light").activeInHierarchy());
  EXPECT_EQ(game().session().engine().sceneLoads(), loads) << "the restart took a press under the pause screen";
  EXPECT_FALSE(game().session().prefs().contains("Restart")) << "the restart took a press under the pause screen";
  click(at("@GameManager.MainCanvas/Settings/Card/Resume"));
  frames(1);
  EXPECT_FALSE(at("@GameManager.MainCanvas/Settings").activeInHierarchy());
  click(at("@GameManager.MainCanvas/ActivatingLight"));
  frames(1);
  EXPECT_EQ(intField("GameManager", "visibilityTimes"), lights - 1) << "after resuming the light takes presses again";
}

}  // namespace
}  // namespace desktop_test
