// The level files that ship with the game: all readable, all playable for three stars, and
// no object name that could collide with a saved key.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "content/level_format/level_files.h"
#include "content/level_format/level_symbols.h"

namespace {

using content::EntityKind;
using content::LevelData;

// Every key the game stores in its preferences. A collected object's name shares this key
// space, so no level object may be named like one of these.
const std::set<std::string> kPreferencesKeys = {"Restart",
                                                "MenuReturn",
                                                "SkipMenu",
                                                "LoadScene",
                                                "levelSelector",
                                                "highlevel",
                                                "Coin",
                                                "CollectedCoins",
                                                "HasCoins",
                                                "totalcoins",
                                                "StarsCollected",
                                                "HasStars",
                                                "DestroyCoin",
                                                "visibilityTimes",
                                                "EagleVisionTimes",
                                                "SlowDownTimes",
                                                "AntiWallTimes",
                                                "AntiObstaclesTimes",
                                                "visibilityDuration",
                                                "EagleVisionDuration",
                                                "SlowDownDuration",
                                                "antiWallDuration",
                                                "AntiObstaclesDuration",
                                                "visibilityUpgradeCoins",
                                                "EagleVisionUpgradeCoins",
                                                "slowDownUpgradeCoins",
                                                "antiwallupgradeCoins",
                                                "antiobstacleUpgradeCoins",
                                                "UpgradeVisibilityTimes",
                                                "UpgradeEagleVisionTimes",
                                                "UpgradeSlowDownTimes",
                                                "UpgradeAntiWallTimes",
                                                "UpgradeAntiObstacleTimes",
                                                "Is1SkinSold",
                                                "Is2SkinSold",
                                                "Is3SkinSold",
                                                "Is4SkinSold",
                                                "Is5SkinSold",
                                                "Is6SkinSold",
                                                "Is7SkinSold",
                                                "Is8SkinSold",
                                                "Is9SkinSold",
                                                "Is10SkinSold",
                                                "Is11SkinSold",
                                                "Is12SkinSold",
                                                "isEquipped",
                                                "doneFirstChallenge",
                                                "doneSecondChallenge",
                                                "doneLastChallenge",
                                                "LastTimeClicked",
                                                "LastTimeMoreClicked",
                                                "music",
                                                "SFX",
                                                "AdsRemoved"};

// The directory is read once, on the first call, and shared by the tests. It lives until the
// program ends, so pointers into it stay valid.
const content::LevelDirectory& shipped() {
  static const content::LevelDirectory directory = content::loadLevelDirectory(KARVELO_LEVELS_DIR);
  return directory;
}

// Returns pointers into the shared directory, in its order. Files that failed to parse are left
// out without a word here; EveryFileIsALevel is the test that reports them.
std::vector<const LevelData*> shippedLevels() {
  std::vector<const LevelData*> found;
  for (const content::LevelParse& parsed : shipped().levels) {
    if (const auto* level = std::get_if<LevelData>(&parsed)) found.push_back(level);
  }
  return found;
}

// The three kinds that count towards the three coins a level must offer. A new kind of coin has to
// be added here, or its coins are neither counted nor checked for reach.
bool isCoin(EntityKind kind) {
  return kind == EntityKind::Coin || kind == EntityKind::OneTimeCoin || kind == EntityKind::TutorialCoin;
}

// Cells a careful player can stand on. Fixed spikes and TNT always kill and the hubs of blades
// and obstacles are solid; moving spikes and animated hazards let a well-timed player pass.
bool walkable(const LevelData& level, content::Cell cell) {
  // Comes first because it also turns away cells outside the grid, which answer as holes, so the
  // symbol is read just for cells inside it.
  if (level.terrainAt(cell) != content::Terrain::Floor) return false;
  const char glyph = level.glyphAt(cell);
  // The symbol in the grid tells what stands on a cell without a search through the entity list.
  // Coins, the goal and moving hazards are not listed, so they can be walked on.
  for (EntityKind blocking : {EntityKind::Spike, EntityKind::Tnt, EntityKind::Blade, EntityKind::Obstacle}) {
    if (glyph == content::glyphFor(blocking)) return false;
  }
  return true;
}

// Floods the grid breadth first from the start and returns the cells reached as column and row
// pairs, which a std::set can order without a comparison for Cell. The start is put in unchecked;
// the other cells have to pass walkable.
std::set<std::pair<int, int>> reachableFromStart(const LevelData& level) {
  std::set<std::pair<int, int>> seen{{level.start.column, level.start.row}};
  std::deque<content::Cell> open{level.start};
  while (!open.empty()) {
    const content::Cell here = open.front();
    open.pop_front();
    // Steps go to the four side neighbours only, so two floor cells that touch at a corner are not
    // connected by that alone.
    const content::Cell next[] = {
        {here.column + 1, here.row}, {here.column - 1, here.row}, {here.column, here.row + 1}, {here.column, here.row - 1}};
    for (const content::Cell& cell : next) {
      // A cell is marked as seen when it is queued, not when it is taken out, so one that is next
      // to several open cells is queued once and the loop ends. The walkable test must come first,
      // or blocked cells would land in the result.
      if (walkable(level, cell) && seen.insert({cell.column, cell.row}).second) open.push_back(cell);
    }
  }
  return seen;
}

TEST(ShippedLevels, EveryFileIsALevel) {
  EXPECT_TRUE(shipped().problems.empty());
  // Without a minimum, an empty directory would let the loops over levels pass with nothing
  // checked.
  ASSERT_GE(shipped().levels.size(), 5u);
  for (const content::LevelParse& parsed : shipped().levels) {
    if (const auto* error = std::get_if<content::ParseError>(&parsed)) ADD_FAILURE() << content::describe(*error);
  }
}

// Reach is judged on the grid alone: a hole or a fixed hazard that cuts off the goal or a coin
// fails the test, while a moving hazard in the way does not.
TEST(ShippedLevels, EachHasAStartAGoalAndThreeCoinsWithinReach) {
  for (const LevelData* level : shippedLevels()) {
    SCOPED_TRACE(level->fileName);
    EXPECT_EQ(level->glyphAt(level->start), 'S');
    EXPECT_EQ(level->glyphAt(level->goal), 'G');
    const auto reachable = reachableFromStart(*level);
    EXPECT_TRUE(reachable.count({level->goal.column, level->goal.row}));
    int coins = 0;
    for (const content::LevelEntity& entity : level->entities) {
      if (!isCoin(entity.kind)) continue;
      ++coins;
      // Applies to each coin, so a level with four coins fails if one is out of reach, even though
      // three would be enough.
      EXPECT_TRUE(reachable.count({entity.cell.column, entity.cell.row})) << entity.name;
    }
    EXPECT_GE(coins, 3);
  }
}

// Relies on the directory listing level 0 first, which is checked before its entities are counted.
TEST(ShippedLevels, TutorialHasItsCoin) {
  const std::vector<const LevelData*> found = shippedLevels();
  ASSERT_FALSE(found.empty());
  ASSERT_EQ(found.front()->number, 0);
  int tutorialCoins = 0;
  for (const content::LevelEntity& entity : found.front()->entities) {
    tutorialCoins += entity.kind == EntityKind::TutorialCoin ? 1 : 0;
  }
  // The parser refuses a second tutorial coin, so what this catches in a parsed file is a level
  // without one.
  EXPECT_EQ(tutorialCoins, 1);
}

// One set of names spans all the levels, because collected objects from different levels share one
// key space. Names carry the level number, so L01-coin-1 and L02-coin-1 differ, but two files with
// the same number would clash.
TEST(ShippedLevels, ObjectNamesAreUniqueAndNeverAPreferencesKey) {
  std::set<std::string> names;
  int oneTimeCoins = 0;
  for (const LevelData* level : shippedLevels()) {
    for (const content::LevelEntity& entity : level->entities) {
      // insert reports false when the name was already there, which shows a repeat within a level
      // as well as between levels.
      EXPECT_TRUE(names.insert(entity.name).second) << "twice: " << entity.name;
      EXPECT_FALSE(kPreferencesKeys.count(entity.name)) << entity.name;
      oneTimeCoins += entity.kind == EntityKind::OneTimeCoin ? 1 : 0;
    }
  }
  // At least one level must hold a one-time coin, so the name checks above have covered that kind.
  EXPECT_GT(oneTimeCoins, 0);
}

}  // namespace
