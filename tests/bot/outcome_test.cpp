// What the bot reports is what the game showed: the victory panel's stars, the game-over
// panel with the place of the death, a give-up when the goal is not reached in time.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/level_run.h"
#include "test_levels.h"

namespace {

using content::Cell;

struct OutcomeCase {
  const char* name;
  std::vector<Cell> cells;  // a walk of the test's own; none: the bot's planned route
  double timeLimit;
  bot::Outcome outcome;
  int stars;
  int coinsLeft;
  const char* detail;  // part of the reason for a lost level
};

// Level 0: the start at (1,1), coins at (3,1), (1,3) and (3,3), the goal at (5,3). The
// joystick shows 3 s into the tutorial, so the walks of the test begin at 3.5 s.
const OutcomeCase kCases[] = {
    {"every coin along the planned route", {}, 0, bot::Outcome::Won, 3, 0, ""},
    {"one coin left behind", {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, 0, bot::Outcome::Won, 2, 1, ""},
    {"two coins left behind", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}, 0, bot::Outcome::Won, 1, 2, ""},
    {"into the wall above the start", {{1, 1}, {1, 0}}, 0, bot::Outcome::Died, 0, 0, "died at cell (1,1)"},
    {"standing at the start", {{1, 1}}, 6.0, bot::Outcome::TimedOut, 0, 0, "not at the goal"},
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class Outcomes : public bottest::TestLevels, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, AreReportedAsTheGameShowsThem) {
  const OutcomeCase& c = GetParam();
  std::optional<bot::TimedRoute> route;
  bot::RunSettings settings;
  settings.timeLimit = c.timeLimit;
  if (!c.cells.empty()) {
    route = walk(0, c.cells, 3.5);
    settings.route = &*route;
  }
  const bot::LevelResult r = bot::playLevel(level(0), settings);
  EXPECT_EQ(r.outcome, c.outcome) << bot::outcomeName(r.outcome) << ": " << r.detail;
  EXPECT_EQ(r.entry, bot::Entry::FromMenu);
  EXPECT_NEAR(r.controlFrom, 3.0, 0.05);  // the tutorial shows the joystick after 3 s
  EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
  if (c.outcome == bot::Outcome::Won) {
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_EQ(r.coinsLeft, c.coinsLeft);
    EXPECT_EQ(r.threeStarsInTime(), c.stars == 3);
    // The goal's trigger is met a little before the walk reaches its centre.
    EXPECT_LE(r.playSeconds, r.routeSeconds);
    EXPECT_GT(r.playSeconds, r.routeSeconds - 0.6);
    EXPECT_LT(r.worstDrift, 0.05);
  } else {
    EXPECT_FALSE(r.threeStarsInTime());
  }
  if (c.outcome == bot::Outcome::TimedOut) {
    EXPECT_GT(r.playSeconds, c.timeLimit);
  }
}

INSTANTIATE_TEST_SUITE_P(Level0, Outcomes, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

}  // namespace
