// The whole game headless, entered into play mode the way a level button does it, with the
// level files of the test's choice. Tests read and poke the live scene through the handles.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/session/game_session.h"
#include "content/scene/scene0.h"
#include "flow/Keys.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "play/GameManager.h"
#include "temp_folder.h"

namespace playtest {

inline constexpr float kDt = 1.0f / 60.0f;

// A folder of level files written for one test suite, removed with it. Each test process
// gets its own, so suites run side by side never read each other's half-written files.
class LevelFolder {
 public:
  explicit LevelFolder(const std::string& tag) : folder_("karvelo-play-" + tag) {}

  // A level file: the header for `number` and the grid rows given.
  void write(int number, const std::vector<std::string>& grid, float cell = 3) const {
    char file[32];
    std::snprintf(file, sizeof file, "level_%02d.txt", number);
    std::ofstream out(folder_.path() / file);
    out << "name: Test " << number << "\nnumber: " << number << "\ncell: " << cell << "\ngrid:\n";
    for (const std::string& row : grid) out << row << "\n";
  }
  std::string path() const { return folder_.path().string(); }

 private:
  testsupport::TempFolder folder_;
};

class PlaySession : public ::testing::Test {
 protected:
  PlaySession() : game_(session::Options{}) {}
  ~PlaySession() override { content::setLevelFolder(shipped_); }

  void useLevels(const std::string& folder) { content::setLevelFolder(folder); }

  void launch() { game_.start(kDt); }
  kv::PrefsStore& prefs() { return game_.prefs(); }

  // What a level button does: store the level, swap the menu for the play-mode objects.
  void enterPlay(int level) {
    prefs().storeInt(keys::levelSelector.name, level);
    kv::findRoot("Menu").setActive(false);
    kv::findRoot("Dungeon").setActive(false);
    kv::findRoot("virtualCamera").setActive(true);
    kv::findRoot("levelss").setActive(true);
    kv::findRoot("Manager").setActive(true);
    kv::findRoot("UI").setActive(true);
  }

  // launch, play `level` and run its first frame
  void play(int level) {
    launch();
    enterPlay(level);
    frames(1);
  }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) game_.frame(dt);
  }
  void seconds(float s, float dt = kDt) { frames(static_cast<int>(s / dt + 0.5f), dt); }

  GameManager& record() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) throw std::runtime_error("no GameManager in play");
    return *gm;
  }
  kv::Object hud() { return record().MainCanvas; }
  kv::Object hudChild(int i) { return hud().child(i); }
  kv::Object powerUp(int i) { return hud().child(7).child(i); }
  static std::string label(kv::Object o) { return o.find<kv::Text>().text(); }
  static bool pressable(kv::Object o) { return o.find<kv::Button>().interactable(); }

  session::GameSession& game() { return game_; }

 private:
  session::GameSession game_;
  std::string shipped_ = content::levelFolder();
};

}  // namespace playtest
