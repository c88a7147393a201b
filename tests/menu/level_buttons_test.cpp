// The level buttons and pages for the full set of 50 levels: the opened levels follow the
// highest level reached, a level page opens every ten levels.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "fifty_levels.h"
#include "menu_game.h"

namespace {

using menutest::MenuGame;
using menutest::Values;

struct OpenCase {
  int levelSelector;
  int highlevel;
  int opened;  // the highest open button
  int pages;   // level pages shown
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << "levelSelector " << c.levelSelector << ", highlevel " << c.highlevel; }

class LevelButtons : public ::testing::TestWithParam<OpenCase> {
 protected:
  menutest::FiftyLevels levels;
};

TEST_P(LevelButtons, OpenUpToTheHighestLevelWithTheirPages) {
  const OpenCase c = GetParam();
  MenuGame game({{"levelSelector", c.levelSelector}, {"highlevel", c.highlevel}, {"doneSecondChallenge", 1}});
  ASSERT_TRUE(UIManager::instance);
  const UIManager& m = game.menu();
  ASSERT_EQ(m.levelsLOLO.size(), 50u);
  EXPECT_EQ(m.highlevelOpened, c.opened);
  EXPECT_EQ(game.prefs().loadInt("highlevel"), c.opened);
  for (std::size_t i = 0; i < m.levelsLOLO.size(); ++i) {
    const bool open = static_cast<int>(i) <= c.opened;
    EXPECT_EQ(m.levelsLOLO[i].interactable(), open) << "button " << i;
    EXPECT_EQ(m.levelsLOLO[i].object().child(1).activeSelf(), !open) << "lock of button " << i;
  }
  for (std::size_t k = 0; k < m.Swipes.size(); ++k)
    EXPECT_EQ(m.Swipes[k].activeSelf(), static_cast<int>(k) < c.pages) << "page " << k;
  EXPECT_EQ(m.totalLelvelsUnlockedText.text(), std::to_string(c.opened + 1));
}

INSTANTIATE_TEST_SUITE_P(Menu, LevelButtons,
                         ::testing::Values(OpenCase{12, 9, 12, 1}, OpenCase{3, 9, 9, 0}, OpenCase{0, 0, 0, 0},
                                           OpenCase{10, 0, 10, 1}, OpenCase{29, 20, 29, 2}, OpenCase{49, 40, 49, 4},
                                           OpenCase{39, 39, 39, 3}));

// Each button plays its own level: the binding carries the button's index.
TEST_F(LevelButtons, EachButtonPlaysItsOwnLevel) {
  for (int level : {13, 27, 49}) {
    MenuGame game({{"highlevel", 49}, {"doneSecondChallenge", 1}});
    ASSERT_TRUE(UIManager::instance);
    game.menu().object().childNamed("Levels").setActive(true);
    std::string why;
    ASSERT_TRUE(game.menu().levelsLOLO[static_cast<std::size_t>(level)].click(&why)) << why;
    EXPECT_EQ(game.prefs().loadInt("levelSelector"), level);
    EXPECT_FALSE(game.menu().object().activeSelf());
  }
}

}  // namespace
