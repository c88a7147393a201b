// The HUD's children as the play code sees them: each name checked at its position once per
// scene, a drifted or missing child said in the log once, a child found elsewhere by its name
// still reached, and the play going on over what is missing.
#include <algorithm>
#include <functional>
#include <string>

#include "play/HudLayout.h"
#include "play_fixture.h"

namespace hudtest {
namespace {

struct Drift {
  const char* name;
  std::function<void(PlayScene&)> change;
  const char* logged;  // the line's text, empty when nothing drifted
  hud::Part part;      // a part the view must still reach (or not)
  bool stillReached;
};

class HudViewDrift : public PlayFixture, public ::testing::WithParamInterface<Drift> {
 protected:
  int linesWith(const std::string& text) const {
    const auto& lines = f.log.lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
};

TEST_P(HudViewDrift, EachMissIsLoggedOnceAndNamedChildrenAreStillFound) {
  const Drift& d = GetParam();
  launch(1, 0, d.change);
  const hud::HudView& view = hud::viewOf(s.hud);
  EXPECT_EQ(&view, &s.gui->view()) << "the view is the HUD controller's own";
  EXPECT_EQ(view.canvas, s.hud);
  EXPECT_EQ(static_cast<bool>(view[d.part]), d.stillReached);
  if (d.stillReached) {
    EXPECT_EQ(view[d.part].name(), hud::layoutOf(d.part).name);
  }

  // the whole run of the level: every operation that reads the view, then frames
  GUIevents& gui = *s.gui;
  for (auto op : {&GUIevents::OnActivatingLight, &GUIevents::ShowTraps, &GUIevents::SlowDown, &GUIevents::AntiWall,
                  &GUIevents::NoObstacles, &GUIevents::SkipTuto, &GUIevents::Continue})
    (gui.*op)();
  run(30);

  if (*d.logged == 0) {
    EXPECT_EQ(view.misses, 0);
    EXPECT_EQ(linesWith("HUD: child"), 0);
  } else {
    EXPECT_GT(view.misses, 0);
    EXPECT_EQ(linesWith(d.logged), 1) << "logged once, at the one resolution of the scene";
  }
}

kv::Object childOf(const PlayScene& s, hud::Part p) { return s.hud.child(static_cast<int>(p)); }

INSTANTIATE_TEST_SUITE_P(
    Scenes, HudViewDrift,
    ::testing::Values(Drift{"intact", {}, "", hud::Part::Joystick, true},
                      Drift{"renamed", [](PlayScene& s) { childOf(s, hud::Part::Joystick).setName("Stick"); },
                            "HUD: child 3 should be \"Fixed Joystick\", found \"Stick\"", hud::Part::Joystick, false},
                      // "txt" moved to the end: found by its name, and each child after its old place is said
                      Drift{"moved", [](PlayScene& s) { childOf(s, hud::Part::Txt).setParent(s.hud); },
                            "HUD: child 14 should be \"txt\", found \"Buttonnn\"; taking the child of that name", hud::Part::Txt,
                            true},
                      Drift{"missing button",
                            [](PlayScene& s) { childOf(s, hud::Part::PowerUps).child(2).setParent(kv::Object()); },
                            "HUD: child 7/2 should be \"AntiObstacle\", found nothing", hud::Part::PowerUps, true}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

}  // namespace
}  // namespace hudtest
