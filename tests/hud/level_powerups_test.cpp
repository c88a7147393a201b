// The power-ups and the TNT trap on level objects the shipped levels do not hold yet: moving
// spikes, blades and obstacles, animated hazards, hidden traps.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/postfx.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "play_fixture.h"
#include "player/SpikeMove.h"
#include "player/rotateBlade.h"

namespace {

using hudtest::PlayFixture;
using hudtest::PlayScene;

kv::Object tagged(const std::string& name, const std::string& tag, kv::Object parent) {
  const kv::Object o = kv::createObject(name, parent);
  o.setTag(tag);
  return o;
}

class LevelPowerUps : public PlayFixture {};

TEST_F(LevelPowerUps, AntiObstacleFreezesASpikeMidMotionTwoUnitsLowerAndRestartsItsCycle) {
  kv::Object spike, blade, obstacle;
  launch(1, 0, [&](PlayScene& p) {
    const kv::Object level = p.levels.child(0);
    spike = tagged("spike", "spiky", level);
    spike.setPosition({0, 5, 0});
    spike.addBehaviour<SpikeMove>();
    blade = tagged("blade", "rb", level);
    for (int i = 0; i < 3; ++i) kv::createObject("part" + std::to_string(i), blade);
    obstacle = tagged("obstacle", "rb1", level);
    kv::createObject("ring", obstacle);
  });
  s.gm->AntiObstaclesTimes = 2;
  run(2.5);  // 1.5 s at rest, then a second into the 2 s descent
  const float caught = spike.position().y;
  ASSERT_LT(caught, 4.6f);
  ASSERT_GT(caught, 3.4f);

  s.gui->NoObstacles();
  EXPECT_NEAR(spike.position().y, caught - 2, 1e-4);
  EXPECT_FALSE(blade.child(1).activeSelf());
  EXPECT_FALSE(blade.child(2).activeSelf());
  EXPECT_TRUE(blade.child(0).activeSelf());
  EXPECT_FALSE(obstacle.child(0).activeSelf());
  EXPECT_TRUE(s.player.childNamed("No Obstacle FX").activeSelf());
  EXPECT_EQ(s.gm->AntiObstaclesTimes, 1);
  EXPECT_EQ(s.hud.child(7).child(2).find<kv::Text>().text(), "1X");
  EXPECT_FALSE(s.hud.child(7).child(2).get<kv::Button>().interactable());
  EXPECT_TRUE(s.hud.child(11).child(2).activeSelf());

  run(4.8);  // the duration is 5 s (no stored key): still running, the spike still frozen
  EXPECT_NEAR(spike.position().y, caught - 2, 1e-4);
  EXPECT_LT(s.hud.child(11).child(2).get<kv::Image>().fillAmount(), 0.1f);
  EXPECT_FALSE(blade.child(1).activeSelf());

  run(0.4);
  EXPECT_FALSE(s.hud.child(11).child(2).activeSelf());
  EXPECT_TRUE(blade.child(1).activeSelf());
  EXPECT_TRUE(blade.child(2).activeSelf());
  EXPECT_TRUE(obstacle.child(0).activeSelf());
  EXPECT_FALSE(s.player.childNamed("No Obstacle FX").activeSelf());
  EXPECT_TRUE(s.hud.child(7).child(2).get<kv::Button>().interactable());
  // Back at the top where its motion began, resting 1.5 s before it sinks again.
  EXPECT_NEAR(spike.position().y, 5, 1e-4);
  run(1.2);
  EXPECT_NEAR(spike.position().y, 5, 1e-4);
  run(0.6);
  EXPECT_LT(spike.position().y, 5 - 1e-3);
}

TEST_F(LevelPowerUps, SlowDownSlowsHazardsAndBladesAndEndsWithEveryBladeAtFifty) {
  kv::Object mace, post;
  launch(1, 0, [&](PlayScene& p) {
    const kv::Object hazard = tagged("hazard", "Bakara", p.levels.child(0));
    mace = kv::createObject("mace", hazard);
    mace.add<kv::Animator>();
    tagged("blade", "rb", p.levels.child(0)).addBehaviour<rotateBlade>();
    post = kv::createObject("post");
    post.add<kv::PostVolume>().addMotionBlur(0.5f);
    p.gui->volume = post.get<kv::PostVolume>();
    p.gui->bakaraSpeed = 0.3f;
    p.gui->bladeSpeed = 10;
  });
  ASSERT_FLOAT_EQ(rotateBlade::speed, 20);  // the blade began with its own speed
  s.gm->SlowDownTimes = 1;
  s.gui->SlowDown();
  EXPECT_FLOAT_EQ(rotateBlade::speed, 10);
  EXPECT_FLOAT_EQ(mace.get<kv::Animator>().speed(), 0.3f);
  EXPECT_TRUE(post.get<kv::PostVolume>().motionBlur().active());
  EXPECT_EQ(s.hud.child(7).child(0).find<kv::Text>().text(), "0X");

  run(5.2);
  EXPECT_FLOAT_EQ(rotateBlade::speed, 50);
  EXPECT_FLOAT_EQ(mace.get<kv::Animator>().speed(), 1);
  EXPECT_FALSE(post.get<kv::PostVolume>().motionBlur().active());
  EXPECT_FALSE(s.hud.child(7).child(0).get<kv::Button>().interactable());  // no use left
}

TEST_F(LevelPowerUps, EagleVisionRevealsDirectTrapsForGood) {
  kv::Object trap, buried;
  launch(1, 0, [&](PlayScene& p) {
    trap = tagged("trap", "tnt", p.levels.child(0));
    kv::createObject("crate", trap).add<kv::MeshRenderer>().setEnabled(false);
    const kv::Object room = kv::createObject("room", p.levels.child(0));
    buried = tagged("buried", "tnt", room);
    buried.add<kv::MeshRenderer>().setEnabled(false);
    p.gui->vision = kv::createObject("vision");
    p.gui->vision.setActive(false);
    p.gui->main = kv::createObject("main");
  });
  s.gm->EagleVisionTimes = 9;
  s.gui->ShowTraps();
  EXPECT_TRUE(trap.find<kv::MeshRenderer>().enabled());
  EXPECT_FALSE(buried.get<kv::MeshRenderer>().enabled());
  EXPECT_TRUE(s.gui->vision.activeSelf());
  EXPECT_FALSE(s.gui->main.activeSelf());
  EXPECT_EQ(s.hud.child(0).find<kv::Text>().text(), "6X");  // 8 left, shown at most 6
  EXPECT_FALSE(s.hud.child(0).get<kv::Button>().interactable());

  run(5.1);
  EXPECT_FALSE(s.gui->vision.activeSelf());
  EXPECT_TRUE(s.gui->main.activeSelf());
  EXPECT_TRUE(trap.find<kv::MeshRenderer>().enabled());
  EXPECT_TRUE(s.hud.child(0).get<kv::Button>().interactable());
}

// The tutorial heading turns black while the light is on and white when it goes out, but only
// while it is shown; the light's end acts on the levels active then, so a level left during
// the light keeps its overview camera on.
class LightHeading : public PlayFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LightHeading, ColouredOnlyWhileShownAndCamerasOffOnlyForTheLevelsActiveAtTheEnd) {
  const bool shown = GetParam();
  launch(2, 0);
  const kv::Object txt = s.hud.childNamed("txt");
  const kv::Colour marker{0.2f, 0.4f, 0.6f, 1};
  txt.get<kv::Text>().setColour(marker);
  txt.setActive(shown);
  s.gm->visibilityTimes = 3;

  s.gui->OnActivatingLight();
  EXPECT_EQ(txt.get<kv::Text>().colour(), shown ? kv::Colour::black() : marker);
  EXPECT_TRUE(s.gm->cameras[0].activeSelf());
  EXPECT_FALSE(s.gm->cameras[1].activeSelf());
  s.levels.child(0).setActive(false);  // the run moves on while the light is on
  s.levels.child(1).setActive(true);
  s.gm->cameras[1].setActive(true);

  run(5.1);
  EXPECT_FALSE(s.gui->light.activeSelf());
  EXPECT_EQ(txt.get<kv::Text>().colour(), shown ? kv::Colour::white() : marker);
  EXPECT_TRUE(s.gm->cameras[0].activeSelf());
  EXPECT_FALSE(s.gm->cameras[1].activeSelf());
  EXPECT_TRUE(s.hud.child(4).get<kv::Button>().interactable());
}

INSTANTIATE_TEST_SUITE_P(Txt, LightHeading, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("shown") : std::string("hidden"); });

// A duration key holding 0 ends the effect on the next frame; a negative one, which the shop
// never writes, ends it as quickly instead of letting it run for ever.
class ShortDurations : public PlayFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShortDurations, AntiWallEndsOnTheNextFrame) {
  f.prefs.storeInt("antiWallDuration", GetParam());
  kv::Object wall;
  launch(1, 0, [&](PlayScene& p) { wall = tagged("wall", "wall", p.levels.child(0)); });
  s.gm->AntiWallTimes = 1;
  s.gui->AntiWall();
  EXPECT_EQ(wall.tag(), "unwall");
  f.frames(1, kDt);
  EXPECT_EQ(wall.tag(), "wall");
  EXPECT_FALSE(s.hud.child(11).child(1).activeSelf());
  EXPECT_FALSE(s.player.childNamed("AntiWall FX").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Keys, ShortDurations, ::testing::Values(0, -3),
                         [](const auto& info) { return info.param < 0 ? std::string("negative") : std::string("zero"); });

// ---- the TNT trap ----

class Tnt : public PlayFixture {
 protected:
  kv::Object crate, charge;
  void SetUp() override {
    launch(1, 0, [this](PlayScene& p) {
      crate = tagged("crate", "tnt", p.levels.child(0));
      charge = tagged("charge", "TNT", crate);
      charge.add<kv::Collider>().setBox({1, 1, 1}, {}, true);
      charge.add<kv::Animator>().setEnabled(false);
      charge.add<kv::MeshRenderer>();
      kv::createObject("explosion", charge).setActive(false);
    });
  }
  void touch() { f.engine.deliverContact({engine::ContactEvent::Kind::Volume, charge.id(), s.player.id()}); }
};

TEST_F(Tnt, GoesOffAtTheEndOfItsSecondAndKills) {
  touch();
  EXPECT_TRUE(charge.get<kv::Animator>().enabled());
  run(0.5);
  EXPECT_TRUE(s.player.get<kv::Collider>().enabled());
  EXPECT_TRUE(charge.get<kv::MeshRenderer>().enabled());
  run(0.6);
  EXPECT_FALSE(charge.get<kv::MeshRenderer>().enabled());
  EXPECT_TRUE(charge.child(0).activeSelf());
  EXPECT_FALSE(s.player.get<kv::Collider>().enabled());
  EXPECT_TRUE(s.player.get<kv::Animator>().isTriggerSet("death"));
  EXPECT_NEAR(crate.localScale().x, -2, 1e-4);
  run(2.1);  // the first death offers a revive after 2 s
  EXPECT_TRUE(s.gm->GameOver.activeSelf());
  EXPECT_TRUE(s.gm->GameOver.child(1).activeSelf());
}

TEST_F(Tnt, WithoutReviveTheLossComesAtTheDetonation) {
  s.gm->deathTimes = 2;
  touch();
  run(1.1);
  EXPECT_TRUE(s.gm->GameOver.activeSelf());
  EXPECT_FALSE(s.gm->GameOver.child(1).activeSelf());
  EXPECT_FALSE(s.hud.child(3).activeSelf());
}

TEST_F(Tnt, StillGoesOffWhenThePlayerIsGoneBeforeTheEnd) {
  touch();
  run(0.5);
  kv::destroy(s.player);
  run(0.6);
  EXPECT_FALSE(charge.get<kv::MeshRenderer>().enabled());
  EXPECT_TRUE(charge.child(0).activeSelf());
  EXPECT_FALSE(s.gm->GameOver.activeSelf());
}

}  // namespace
