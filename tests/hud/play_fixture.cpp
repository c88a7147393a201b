/*
 * Builds the test scene in three stages whose order matters, each filling more of the same
 * PlayScene. The HUD comes first because the record stores references to it and to its children.
 * The record must exist before the player, which is written into it at the end. HUD children are
 * created in the order of hud::kChildren, and the code then addresses them by position through
 * hud::Part, so table order and enum values have to agree.
 */
#include "play_fixture.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "play/HudLayout.h"
#include "player/collisiondetection.h"

namespace hudtest {

kv::Object labelledButton(const std::string& name, kv::Object parent) {
  const kv::Object o = kv::createObject(name, parent);
  o.add<kv::Button>();
  kv::createObject("count", o).add<kv::Text>();
  return o;
}

namespace {

// A child of the kind the HUD's table gives it: a counted button holds its count label, a
// label its text, a ring its image.
void giveKind(kv::Object o, hud::Kind kind) {
  // The count label goes on a child of the button, never on the button itself, which is the shape
  // the scene contract tests demand of the real HUD.
  switch (kind) {
    case hud::Kind::CountedButton:
      o.add<kv::Button>();
      kv::createObject("count", o).add<kv::Text>();
      break;
    case hud::Kind::Button: o.add<kv::Button>(); break;
    case hud::Kind::Label: o.add<kv::Text>(); break;
    case hud::Kind::Joystick: o.add<kv::Joystick>(); break;
    case hud::Kind::Image: o.add<kv::Image>(); break;
    case hud::Kind::Group: break;
  }
}

void buildHud(PlayScene& s) {
  s.hud = kv::createObject("UI");
  for (const hud::Child& c : hud::kChildren) {
    const kv::Object o = kv::createObject(std::string(c.name), s.hud);
    giveKind(o, c.kind);
    for (const hud::SubChild& sub : c.children) giveKind(kv::createObject(std::string(sub.name), o), sub.kind);
  }
  s.hud.child(static_cast<int>(hud::Part::Victory)).setActive(false);
  for (int k = 0; k < 3; ++k) s.hud.child(static_cast<int>(hud::Part::Countdowns)).child(k).setActive(false);
  s.gui = &s.hud.addBehaviour<GUIevents>();
}

void buildRecord(PlayScene& s, int levelCount, int activeLevel) {
  const kv::Object manager = kv::createObject("Manager");
  manager.add<kv::AudioPlayer>();
  s.gm = &manager.addBehaviour<GameManager>();
  s.gm->setEnabled(false);
  s.gm->MainCanvas = s.hud;
  s.gm->Victory = s.hud.childNamed("Victory");

  const kv::Object gameOver = s.hud.childNamed("GameOver");
  s.gm->GameOver = gameOver;
  s.gm->Fill = kv::createObject("fill", gameOver).add<kv::Image>();
  gameOver.setActive(false);
  // The stars are created after the children the table gave Victory, so those keep their
  // positions.
  for (int i = 0; i < 3; ++i) {
    const kv::Object star = kv::createObject("star" + std::to_string(i), s.gm->Victory);
    star.setActive(false);
    s.gm->Stars.push_back(star);
  }

  s.levels = kv::createObject("levels");
  s.gm->levels = s.levels;
  for (int i = 0; i < levelCount; ++i) {
    kv::createObject("level" + std::to_string(i), s.levels).setActive(i == activeLevel);
    const kv::Object point = kv::createObject("start" + std::to_string(i));
    // Each start point has its own z, twice its level number: level 3 starts at (3, 0, 6). A test
    // can therefore tell from the player's z alone which level it was moved to.
    point.setPosition({static_cast<float>(i), 0, 2.0f * static_cast<float>(i)});
    s.gm->levelCheckPoints.push_back(point);
    const kv::Object camera = kv::createObject("camera" + std::to_string(i));
    camera.setActive(false);
    s.gm->cameras.push_back(camera);
  }
  // Has to name the level switched on above, or the record and the scene would disagree about
  // where the run stands.
  s.gm->CheckpointIndex = activeLevel;
  for (int band = 0; band < 4; ++band)
    s.gm->musicLevels.push_back(kv::AudioClip::define("band" + std::to_string(band), 60, true));
  for (int i = 0; i < 13; ++i) s.gm->clips.push_back(kv::AudioClip::define("clip" + std::to_string(i), 1));

  s.templates = kv::createObject("templates");
  // The effects stay active themselves; it is their parent being off that keeps them inactive in
  // the scene.
  s.templates.setActive(false);
  for (int i = 0; i < 5; ++i) s.gm->VFX.push_back(kv::createObject("effect" + std::to_string(i), s.templates));
  s.gm->lightt = kv::createObject("level light");
  s.gm->lightt.setActive(false);
}

void buildPlayer(PlayScene& s) {
  s.player = kv::createObject("player");
  s.player.setTag("Player");
  s.player.add<kv::Animator>();
  s.player.add<kv::Collider>().setCapsule(0.35f, 1.6f);
  s.player.addBehaviour<collisiondetection>();
  kv::createObject("AntiWall FX", s.player).setActive(false);
  kv::createObject("No Obstacle FX", s.player).setActive(false);
  s.gm->player = s.player;
}

}  // namespace

PlayScene buildPlayScene(int levelCount, int activeLevel) {
  PlayScene s;
  buildHud(s);
  buildRecord(s, levelCount, activeLevel);
  buildPlayer(s);
  s.gui->light = kv::createObject("power light");
  s.gui->light.setActive(false);
  return s;
}

}  // namespace hudtest
