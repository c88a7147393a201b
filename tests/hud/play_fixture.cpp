#include "play_fixture.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/collisiondetection.h"

namespace hudtest {

kv::Object labelledButton(const std::string& name, kv::Object parent) {
  const kv::Object o = kv::createObject(name, parent);
  o.add<kv::Button>();
  kv::createObject("count", o).add<kv::Text>();
  return o;
}

namespace {

void buildHud(PlayScene& s) {
  s.hud = kv::createObject("UI");
  const char* names[] = {"EagleVision", "1", "2", "Fixed Joystick", "ActivatingLight", "5",
                         "Victory", "7", "8", "9", "10", "11"};
  for (int i = 0; i < 12; ++i) {
    const kv::Object c = i == 0 || i == 4 ? labelledButton(names[i], s.hud) : kv::createObject(names[i], s.hud);
    if (i == 2) c.add<kv::Text>();
    if (i == 6) {
      for (int k = 0; k < 4; ++k) labelledButton("panel" + std::to_string(k), c);
      c.setActive(false);
    }
    if (i == 7)
      for (int k = 0; k < 3; ++k) labelledButton("group" + std::to_string(k), c);
    if (i == 9) kv::createObject("gate", c);
    if (i == 11)
      for (int k = 0; k < 3; ++k) {
        const kv::Object ring = kv::createObject("ring" + std::to_string(k), c);
        ring.add<kv::Image>();
        ring.setActive(false);
      }
  }
  kv::createObject("txt", s.hud).add<kv::Text>();
  kv::createObject("Buttonnn", s.hud);
  s.gui = &s.hud.addBehaviour<GUIevents>();
}

void buildRecord(PlayScene& s, int levelCount, int activeLevel) {
  const kv::Object manager = kv::createObject("Manager");
  manager.add<kv::AudioPlayer>();
  s.gm = &manager.addBehaviour<GameManager>();
  s.gm->setEnabled(false);
  s.gm->MainCanvas = s.hud;
  s.gm->Victory = s.hud.child(6);

  const kv::Object gameOver = kv::createObject("GameOver", s.hud);
  kv::createObject("title", gameOver);
  kv::createObject("offer", gameOver);
  s.gm->GameOver = gameOver;
  s.gm->Fill = kv::createObject("fill", gameOver).add<kv::Image>();
  gameOver.setActive(false);
  for (int i = 0; i < 3; ++i) {
    const kv::Object star = kv::createObject("star" + std::to_string(i), s.hud.child(6));
    star.setActive(false);
    s.gm->Stars.push_back(star);
  }

  s.levels = kv::createObject("levels");
  s.gm->levels = s.levels;
  for (int i = 0; i < levelCount; ++i) {
    kv::createObject("level" + std::to_string(i), s.levels).setActive(i == activeLevel);
    const kv::Object point = kv::createObject("start" + std::to_string(i));
    point.setPosition({static_cast<float>(i), 0, 2.0f * static_cast<float>(i)});
    s.gm->levelCheckPoints.push_back(point);
    const kv::Object camera = kv::createObject("camera" + std::to_string(i));
    camera.setActive(false);
    s.gm->cameras.push_back(camera);
  }
  s.gm->CheckpointIndex = activeLevel;
  for (int band = 0; band < 4; ++band)
    s.gm->musicLevels.push_back(kv::AudioClip::define("band" + std::to_string(band), 60, true));
  for (int i = 0; i < 13; ++i) s.gm->clips.push_back(kv::AudioClip::define("clip" + std::to_string(i), 1));

  s.templates = kv::createObject("templates");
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
