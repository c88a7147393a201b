// A level whose file the loader refuses is never entered: its menu button is locked, and
// continue from the level before it goes to the menu. The player never stands over an empty
// container falling forever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runner/runner.h"
#include "app/session/game_session.h"
#include "content/scene/scene0.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class RefusedLevel : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path shipped = content::levelFolder();
    for (const char* name : {"level_00.txt", "level_01.txt", "level_03.txt"}) fs::copy_file(shipped / name, levels_ / name);
    std::ofstream(levels_ / "level_02.txt") << "this is not a level\n";
    content::setLevelFolder(levels_.path().string());
  }
  void TearDown() override { content::setLevelFolder(shipped_); }

  int run(const std::string& script) { return runner_.runText(script, "refused"); }

  std::string shipped_ = content::levelFolder();
  testsupport::TempFolder levels_{"karvelo-refused-level"};
  session::GameSession game_{session::Options{}};
  std::ostringstream out_, err_;
  scenario::Runner runner_{game_, out_, err_};
};

TEST_F(RefusedLevel, ItsMenuButtonEntersNothing) {
  ASSERT_EQ(run("net off\n"
                "prefs int highlevel 3\n"
                "start\n"
                "expect log \"menu: level 2 cannot be played\"\n"
                "expect exists @UIManager.levelsLOLO[2]/Unavailable true\n"
                "expect exists @UIManager.levelsLOLO[3]/Unavailable false\n"),
            0)
      << err_.str();
  // The unlocking the menu does leaves the cover in place, and pressing starts nothing.
  const int pressed =
      run("press /Menu/Home/Play\nexpect interactable @UIManager.levelsLOLO[2] true\npress @UIManager.levelsLOLO[2]\nframe "
          "2\nexpect active /Menu true\nexpect prefs levelSelector absent\n");
  EXPECT_EQ(pressed, 0) << err_.str();
  // Its neighbours play as ever.
  EXPECT_EQ(
      run("press @UIManager.levelsLOLO[3]\nframe 2\nexpect active /Menu false\nexpect field GameManager.CheckpointIndex 3\n"), 0)
      << err_.str();
}

TEST_F(RefusedLevel, ContinueBeforeItGoesToTheMenu) {
  ASSERT_EQ(run("net off\n"
                "dt 0.05\n"
                "start\n"
                "call UIManager.PlayLevel 1\n"
                "run 1.2\n"
                "volume @GameManager.levels/1/tag:win#0\n"
                "run 5\n"
                "press @GameManager.MainCanvas/Victory/Continue\n"
                "expect log \"level 2 has no start point\"\n"
                "frame 2\n"
                "expect scene-loads 2\n"
                "expect active /Menu true\n"),
            0)
      << err_.str();
}

}  // namespace
