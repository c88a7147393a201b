// Small levels that must not ship, each refused at the right place with the right reason,
// next to near twins that pass, so a verdict is never the check failing everything.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/levelcheck/level_check.h"
#include "app/levelcheck/scene_contract.h"

namespace {

using namespace levelcheck;

// Header on lines 1 to 4, so grid row r is on line 5 + r.
std::string levelText(int number, const std::vector<std::string>& rows, const char* cell = "3") {
  // The cell size is pasted in as text and defaults to 3 units, so a test can write "2" without
  // any number formatting getting in the way.
  std::string text = "name: Test\nnumber: " + std::to_string(number) + "\ncell: " + cell + "\ngrid:\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Parses the text and turns a parse error into a test failure. ADD_FAILURE does not stop the test,
// so the caller gets an empty LevelSource and carries on, and its later expectations may fail as
// well.
LevelSource source(const std::string& text, const std::string& file = "test.txt") {
  auto read = readLevelSource(text, file);
  if (auto* error = std::get_if<content::ParseError>(&read)) {
    ADD_FAILURE() << content::describe(*error);
    return {};
  }
  return std::get<LevelSource>(std::move(read));
}

// Flattens a report into printed lines: the report-wide problems first, then each level's own in
// report order. The tests compare front() and the size, so a problem filed in either place is
// counted.
std::vector<std::string> problemsOf(const CheckReport& report) {
  std::vector<std::string> lines;
  for (const Problem& p : report.problems) lines.push_back(describe(p));
  for (const LevelReport& l : report.levels) {
    for (const Problem& p : l.problems) lines.push_back(describe(p));
  }
  return lines;
}

CheckReport check(const std::vector<LevelSource>& levels) { return checkLevels(levels, CheckOptions{}); }

// One small level with a single fault. The place in `problem` follows from the rows: in "a coin
// walled in" the unreachable coin is in row 4, second character, hence 9:2, and it is coin 4
// because coins are numbered in reading order.
struct BrokenLevel {
  const char* what;
  std::vector<std::string> rows;
  const char* problem;  // the one problem, as printed
};

// Exactly one problem is demanded for each map, so a map must be sound in all but its one fault: a
// second complaint fails the case just as a missing one does.
TEST(BrokenLevels, EachIsRefusedWithItsPlaceAndReason) {
  const BrokenLevel cases[] = {
      {"a coin walled in",
       {"#########", "#S.c.c.G#", "###c#####", "#########", "#c#######", "#########"},
       "test.txt:9:2: coin L90-coin-4 cannot be reached from the start"},
      {"a coin behind fixed spikes",
       {"#########", "#S.c.c.G#", "###.#####", "###^#####", "###c#####", "#########"},
       "test.txt:9:4: coin L90-coin-3 cannot be reached from the start"},
      {"a coin behind a TNT trap",
       {"#########", "#S.c.cxc#", "###G#####", "#########"},
       "test.txt:6:8: coin L90-coin-3 cannot be reached from the start"},
      {"the goal walled off",
       {"#########", "#S.c.c.c#", "#########", "#G#######", "#########"},
       "test.txt:8:2: the goal cannot be reached from the start"},
      {"a coin reached only through the goal",
       {"#########", "#S.c.cGc#", "#########"},
       "test.txt:6:8: coin L90-coin-3 cannot be reached from the start"},
      {"three spike beds in a row: never all down at once",
       {"###########", "#S.c.mmm.c#", "#.#########", "#c#########", "#G#########", "###########"},
       "test.txt:6:10: no safe moment on the way to coin L90-coin-2 past L90-spiky-1, L90-spiky-2, L90-spiky-3"},
      {"two coins only", {"#######", "#S.c.c#", "#####G#", "#######"}, "test.txt:4:1: only 2 coins; three stars need at least 3"},
      {"a mace that swings into a wall",
       {"#########", "#S.c.c.c#", "######.a#", "#######G#", "#########"},
       "test.txt:7:8: animated hazard L90-Bakara-1 swings into the wall at column 9"},
      {"a start the blade sweeps",
       {"#########", "#S..c.c.#", "#.b...c.#", "#.....G.#", "#########"},
       "test.txt:6:2: the start is within reach of a moving hazard; the player stands there while the light is on"},
      {"a coin taken before the level counts its coins",
       {"#########", "#Sc.c.cG#", "#########"},
       "test.txt:6:3: the coin L90-coin-1 can be taken before the level counts its coins, a second after it starts"},
  };
  for (const BrokenLevel& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckReport report = check({source(levelText(90, c.rows))});
    EXPECT_FALSE(report.passed());
    const std::vector<std::string> problems = problemsOf(report);
    // An assertion, because front() below needs an element. It leaves the whole test, so the cases
    // after a failing one are not run.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(problems.front(), c.problem);
  }
}

// The first coin is two cells from the start, 4 units, with a wall between. Cell by cell the way
// round is two down, two across and two up: six moves of 2 units, 12 in all. Measuring the
// straight line instead would refuse this level.
TEST(BrokenLevels, ACoinNearTheStartBehindAWallIsFarEnough) {
  // Four units from the start as the crow flies, over eight round the wall: out of a
  // second's walk.
  const CheckReport report =
      check({source(levelText(90, {"#########", "#S#c.c.c#", "#.#.###G#", "#...#####", "#########"}, "2"))});
  // The text after << is built only when the expectation fails, so front() is not called on the
  // empty list of a passing report.
  EXPECT_TRUE(report.passed()) << problemsOf(report).front();
}

TEST(BrokenLevels, OneSpikeBedIsPassedByWaitingForIt) {
  // The twin of the three beds in a row: one bed, and the route waits in front of it.
  const CheckReport report =
      check({source(levelText(90, {"###########", "#S.c..m..c#", "#.#########", "#c#########", "#G#########", "###########"}))});
  // Stops here on a refused level, since the lines below take the first route without asking
  // whether there is one.
  ASSERT_TRUE(report.passed()) << problemsOf(report).front();
  const PlannedRoute& route = report.levels.front().routes.front().route;
  // The bed is listed once, as hazard 0, although the route crosses it on the way out and again on
  // the way back.
  EXPECT_EQ(route.hazardsPassed, std::vector<int>{0});
  EXPECT_GT(route.waitSeconds, 0.0f);
  EXPECT_EQ(route.moves, 8 + 8 + 3);  // there and back along the corridor, then down to the goal
}

TEST(BrokenLevels, ABladeLevelIsProvenAtBothSpeeds) {
  // The only way to the goal crosses the blade's room; the third coin waits in its corner.
  const CheckReport report =
      check({source(levelText(90, {"#############", "#S.c.c#######", "#####.#######", "####c..######", "####.b.######",
                                   "####...######", "#####.#######", "#####...G####", "#############"}))});
  ASSERT_TRUE(report.passed()) << problemsOf(report).front();
  const LevelReport& level = report.levels.front();
  EXPECT_EQ(level.bladeSpeedAtStart, kSlowBladeSpeed);  // the blade is the last spinning object in reading order
  // Checked before the indexing below. The order counts too: the slow route comes first, the brisk
  // one second.
  ASSERT_EQ(level.routes.size(), 2u);
  EXPECT_EQ(level.routes[0].bladeSpeed, kSlowBladeSpeed);
  EXPECT_EQ(level.routes[1].bladeSpeed, kBriskBladeSpeed);
  for (const RouteReport& r : level.routes) EXPECT_EQ(r.route.hazardsPassed, std::vector<int>{0});
}

// Object names carry the level number, as in L07-coin-1, so the same rows under numbers 7 and 8 do
// not clash, while the same number in two files makes every coin and the goal clash.
TEST(BrokenLevels, NamesCollideAcrossLevels) {
  const std::vector<std::string> rows = {"#########", "#S.c.c.c#", "#######G#", "#########"};
  const CheckReport apart = check({source(levelText(7, rows), "a.txt"), source(levelText(8, rows), "b.txt")});
  EXPECT_TRUE(apart.passed());

  // Two files that both claim level 7 name their coins alike.
  const CheckReport doubled = check({source(levelText(7, rows), "a.txt"), source(levelText(7, rows), "b.txt")});
  const std::vector<std::string> problems = problemsOf(doubled);
  ASSERT_EQ(problems.size(), 4u);  // three coins and the goal
  // The second file is blamed and the first is named as the earlier use. Both places are 6:4
  // because the rows are identical: grid row 1, fourth character.
  EXPECT_EQ(problems.front(), "b.txt:6:4: object name 'L07-coin-1' is used twice; the first is at a.txt:6:4");
}

TEST(BrokenLevels, NoObjectMayBeNamedLikeAPreferencesKey) {
  for (const char* key : {"StarsCollected", "levelSelector", "DestroyCoin", "Is12SkinSold", "Is40SkinSold"}) {
    SCOPED_TRACE(key);
    LevelSource level = source(levelText(90, {"#########", "#S.c.c.c#", "#######G#", "#########"}));
    // The name is overwritten after parsing, as names are made from the level number and the
    // layout and the text cannot set them. Entity 1 is the second coin, sixth character of row 1,
    // hence 6:6 below.
    level.level.entities[1].name = key;
    const std::vector<std::string> problems = problemsOf(check({level}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front(), std::string("test.txt:6:6: object name '") + key + "' is a preferences key");
  }
  // Near misses that must stay allowed: a skin key without its number, one with extra letters at
  // the end, one in lower case. They show that whole names are matched, not parts of them.
  for (const char* name : {"L03-coin-1", "IsSkinSold", "Is1SkinSoldOut", "isequipped", "Coins"}) {
    EXPECT_FALSE(isPreferencesKey(name)) << name;
  }
}

// The same rows pass as levels 7 and 8 above, so it is number 0 alone that asks for the coin. With
// no object to point at, the problem is placed on the "grid:" line.
TEST(BrokenLevels, TheTutorialNeedsItsCoin) {
  const std::vector<std::string> rows = {"#########", "#S.c.c.c#", "#######G#", "#########"};
  const std::vector<std::string> problems = problemsOf(check({source(levelText(0, rows))}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front(), "test.txt:4:1: the tutorial level has no tutorial coin 't'");
}

TEST(BrokenLevels, ABrokenFolderFails) {
  const CheckReport report = checkDirectory(KARVELO_BROKEN_LEVELS_DIR, CheckOptions{});
  EXPECT_FALSE(report.passed());
  const std::vector<std::string> problems = problemsOf(report);
  ASSERT_EQ(problems.size(), 1u);
  // Searched for rather than compared whole, because the folder's path, which differs between
  // machines, may stand before the file name.
  EXPECT_NE(problems.front().find("level_00.txt:9:2: the goal cannot be reached from the start"), std::string::npos)
      << problems.front();
}

}  // namespace
