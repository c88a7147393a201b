// A small play scene in the real engine core, shaped as the HUD controller and the contact
// rules address it: the HUD's numbered and named children, the play-mode record (its own
// set-up switched off), level containers with start points and overview cameras, and a
// player with its animator, capsule, effect children and contact rules. Tests put their
// level objects into the levels.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../core/fixture.h"
#include "hud/GUIevents.h"
#include "platform/scene.h"
#include "play/GameManager.h"

namespace hudtest {

struct PlayScene {
  GUIevents* gui = nullptr;
  GameManager* gm = nullptr;
  kv::Object hud;
  kv::Object levels;
  kv::Object player;
  kv::Object templates;  // inactive: the effect templates
};

// `levelCount` containers, all inactive but `activeLevel`.
PlayScene buildPlayScene(int levelCount, int activeLevel);

// An object with a button and a count label below it.
kv::Object labelledButton(const std::string& name, kv::Object parent);

class PlayFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.05f;
  testing_support::EngineFixture f;
  PlayScene s;

  // `extra` adds the test's own objects while the scene is built, so they begin with it.
  void launch(int levelCount = 1, int activeLevel = 0, std::function<void(PlayScene&)> extra = {}) {
    f.launch([this, levelCount, activeLevel, extra] {
      s = buildPlayScene(levelCount, activeLevel);
      if (extra) extra(s);
    });
    f.frames(1, kDt);
  }
  void run(double seconds) { f.frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
  kv::Object level() const { return s.levels.child(0); }
};

}  // namespace hudtest
