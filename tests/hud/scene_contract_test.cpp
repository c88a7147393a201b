// What the HUD controller, the contact rules and the tutorial expect of the real scene 0: one
// controller on the HUD with its references, the HUD children they address, and on every
// character exactly one of each play behaviour with the capsule its deaths switch off.
#include <gtest/gtest.h>

#include <string>

#include "ads/InterAd.h"
#include "app/session/game_session.h"
#include "hud/GUIevents.h"
#include "hud/moveDown.h"
#include "hud/tutorial.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "play/GameManager.h"
#include "play/HudLayout.h"
#include "player/MovementPlayer.h"
#include "player/collisiondetection.h"

namespace {

template <class T>
int countOf(kv::Object o) {
  // Looks at the behaviours of this object only, not of its children. The cast also matches
  // classes derived from T. Counting is what exposes a duplicate, since asking for a behaviour by
  // type yields just one.
  int n = 0;
  for (int i = 0; i < o.behaviourCount(); ++i)
    if (dynamic_cast<T*>(o.behaviourAt(i))) ++n;
  return n;
}

// Walks the whole tree below the object, extending the path at each step, so a failure reads like
// "UI/Victory/..." and points at the exact child.
void expectLaidOut(kv::Object o, const std::string& path) {
  EXPECT_TRUE(o.get<kv::UiRect>()) << path << " has no screen rectangle";
  for (int i = 0; i < o.childCount(); ++i) expectLaidOut(o.child(i), path + "/" + o.child(i).name());
}

class SceneContract : public ::testing::Test {
 protected:
  // The session is a fixture member, so every test gets a newly started one and changes made by
  // one test cannot reach the next. The root lookups in the tests need the scene this start brings
  // up.
  void SetUp() override { game.start(1.0f / 60); }
  session::GameSession game{session::Options{}};
};

TEST_F(SceneContract, TheHudCarriesOneControllerWithItsReferences) {
  const kv::Object ui = kv::findRoot("UI");
  // Stops the test here on a wrong count, because the next line dereferences the controller.
  ASSERT_EQ(countOf<GUIevents>(ui), 1);
  const GUIevents& gui = *ui.behaviour<GUIevents>();
  EXPECT_TRUE(gui.light);
  EXPECT_TRUE(gui.vision);
  EXPECT_TRUE(gui.main);
  EXPECT_TRUE(gui.cameraMain);
  EXPECT_TRUE(gui.virtualCamera);
  EXPECT_TRUE(gui.volume.motionBlur());
  // The returned result is what is checked: the mixer has to accept the parameter under exactly
  // this name. The value 0 is the upper end of the slider range tested below.
  EXPECT_TRUE(gui.audio.setFloat("MyExposedParam", 0));
  EXPECT_TRUE(gui.sfx.setFloat("VolumeSFX", 0));
  EXPECT_NE(gui.AdsManager.behaviour<InterAd>(), nullptr);
  for (const kv::Slider& slider : {gui.musicSlider, gui.SFXSlider}) {
    EXPECT_FLOAT_EQ(slider.minValue(), -80);
    EXPECT_FLOAT_EQ(slider.maxValue(), 0);
  }
  // The slow-down power-up hands these to the blades and the hazard animators as their speeds, so
  // zero would freeze them instead of slowing them.
  EXPECT_GT(gui.bladeSpeed, 0);
  EXPECT_GT(gui.bakaraSpeed, 0);
  expectLaidOut(ui, "UI");
}

// Positions and names are written out here instead of being read from hud::kChildren, so a mistake
// made in both the table and the scene can still show up.
TEST_F(SceneContract, TheHudChildrenAndPanelsAreWhereTheControlsLook) {
  const kv::Object ui = kv::findRoot("UI");
  GameManager* record = kv::findRoot("Manager").behaviour<GameManager>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->MainCanvas, ui);
  EXPECT_EQ(ui.child(0).name(), "EagleVision");
  EXPECT_EQ(ui.child(3).name(), "Fixed Joystick");
  EXPECT_EQ(ui.child(4).name(), "ActivatingLight");
  EXPECT_EQ(ui.child(6).name(), "Victory");
  EXPECT_TRUE(ui.childNamed("txt"));
  EXPECT_TRUE(ui.childNamed("Buttonnn"));
  EXPECT_TRUE(ui.child(2).get<kv::Text>());
  EXPECT_FALSE(ui.child(2).get<kv::Animator>().enabled());  // the fade waits for the script's end
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ui.child(7).child(i).get<kv::Button>()) << "7/" << i;
    EXPECT_TRUE(ui.child(11).child(i).get<kv::Image>()) << "11/" << i;
  }
  EXPECT_TRUE(ui.child(9).child(0));
  EXPECT_TRUE(ui.child(6).child(1).get<kv::Button>());
  EXPECT_TRUE(ui.child(6).child(3).find<kv::Text>());
  // The child shown when a death still offers a revive and hidden when it does not.
  EXPECT_TRUE(record->GameOver.child(1));
  EXPECT_TRUE(record->Fill);
  ASSERT_EQ(record->Stars.size(), 3u);
  EXPECT_EQ(record->Victory, ui.child(6));
}

// The controls reach a child by position and by name alike: the name must lead to that very
// child, and each power-up button must hold the label its count is written into.
TEST_F(SceneContract, NamedChildrenAreFoundByNameAtTheirPositionWithTheirCountLabels) {
  const kv::Object ui = kv::findRoot("UI");
  ASSERT_GE(ui.childCount(), 12);
  const struct {
    int child;
    const char* name;
  } named[] = {{0, "EagleVision"}, {3, "Fixed Joystick"}, {4, "ActivatingLight"}, {6, "Victory"}};
  // Compares the objects themselves, not just their names, so a second child of the same name that
  // the lookup reaches first makes this fail.
  for (const auto& n : named) EXPECT_EQ(ui.childNamed(n.name), ui.child(n.child)) << n.name;
  for (const kv::Object& b : {ui.child(0), ui.child(4), ui.child(7).child(0), ui.child(7).child(1), ui.child(7).child(2)}) {
    EXPECT_TRUE(b.get<kv::Button>()) << b.name();
    const kv::Text count = b.find<kv::Text>();
    ASSERT_TRUE(count) << b.name() << " has no count label";
    // The search for a text also accepts one on the button itself, so finding a label is not
    // enough; its owner has to be another object.
    EXPECT_NE(count.object(), b) << b.name() << ": the count label sits inside the button";
  }
  // The reverse of the buttons: here the text must sit on the child itself, not below it.
  EXPECT_EQ(ui.childNamed("txt").find<kv::Text>().object(), ui.childNamed("txt"));
  // the group's wait and slide-away live on the group itself
  const moveDown* slide = ui.child(7).behaviour<moveDown>();
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->animator.object(), ui.child(7));
}

// What a child of the HUD's table must carry for the play code to use it as its kind says.
void expectKind(kv::Object o, hud::Kind kind, const std::string& where) {
  // The strictness differs by kind. A label may carry its text on itself or below, a counted
  // button only below, and a group is asked for nothing.
  switch (kind) {
    case hud::Kind::CountedButton:
      EXPECT_TRUE(o.get<kv::Button>()) << where;
      // The existence check comes first so that the owner is not asked of a text that was not
      // found.
      EXPECT_TRUE(o.find<kv::Text>() && o.find<kv::Text>().object() != o) << where << ": no count label inside";
      break;
    case hud::Kind::Button: EXPECT_TRUE(o.get<kv::Button>()) << where; break;
    case hud::Kind::Label: EXPECT_TRUE(o.find<kv::Text>()) << where; break;
    case hud::Kind::Joystick: EXPECT_TRUE(o.get<kv::Joystick>()) << where; break;
    case hud::Kind::Image: EXPECT_TRUE(o.get<kv::Image>()) << where; break;
    case hud::Kind::Group: break;
  }
}

TEST_F(SceneContract, TheHudIsBuiltAsItsTableSaysAndItsViewFindsEveryChild) {
  const kv::Object ui = kv::findRoot("UI");
  // More children than the table lists are allowed; fewer would make the indexed lookups below run
  // past the end.
  ASSERT_GE(ui.childCount(), static_cast<int>(std::size(hud::kChildren)));
  for (const hud::Child& c : hud::kChildren) {
    const kv::Object o = ui.child(c.index);
    const std::string where = "child " + std::to_string(c.index);
    // Fatal on the first wrong name: one inserted or removed child shifts all that follow, and
    // their kind checks would then only repeat the same fault.
    ASSERT_EQ(o.name(), c.name) << where;
    expectKind(o, c.kind, where);
    for (const hud::SubChild& sub : c.children) {
      EXPECT_EQ(o.child(sub.index).name(), sub.name) << where << "/" << sub.index;
      expectKind(o.child(sub.index), sub.kind, where + "/" + std::to_string(sub.index));
    }
  }
  const hud::HudView& view = hud::viewOf(ui);
  // Stricter than every part being reachable: a child found by name away from its position still
  // counts as a miss, so zero also confirms the positions.
  EXPECT_EQ(view.misses, 0);
  EXPECT_EQ(view[hud::Part::Victory], kv::findRoot("Manager").behaviour<GameManager>()->Victory);
  // Parts nested inside a child have their own fields in the view: 6/1 for the bonus button and
  // 9/0 for the gate.
  EXPECT_EQ(view.victoryBonus, ui.child(6).child(1));
  EXPECT_EQ(view.tutorialGate, ui.child(9).child(0));
  EXPECT_EQ(view.tutorialLines.object(), ui.child(2));
}

TEST_F(SceneContract, EveryCharacterHasExactlyOneOfEachPlayBehaviour) {
  GameManager* record = kv::findRoot("Manager").behaviour<GameManager>();
  ASSERT_NE(record, nullptr);
  // Thirteen covers skin 0 and the twelve numbered skins that have a price. The loop alone would
  // pass on an empty list, so the size is settled first.
  ASSERT_EQ(record->Skins.size(), 13u);
  for (const kv::Object& skin : record->Skins) {
    // An exact count of one fails both for a missing behaviour and for one added twice.
    EXPECT_EQ(countOf<collisiondetection>(skin), 1) << skin.name();
    EXPECT_EQ(countOf<tutorial>(skin), 1) << skin.name();
    EXPECT_EQ(countOf<MovementPlayer>(skin), 1) << skin.name();
    EXPECT_TRUE(skin.get<kv::Collider>()) << skin.name();
    EXPECT_TRUE(skin.get<kv::CharacterMover>()) << skin.name();
    EXPECT_TRUE(skin.get<kv::Animator>()) << skin.name();
    // The power-ups switch these effects on and off by name on whichever character is playing, so
    // every skin needs both.
    EXPECT_TRUE(skin.childNamed("AntiWall FX")) << skin.name();
    EXPECT_TRUE(skin.childNamed("No Obstacle FX")) << skin.name();
  }
}

}  // namespace
