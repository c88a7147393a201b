// What the parser makes of a good level file, and that no input can make it misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>

#include "content/level_format/level_geometry.h"
#include "content/level_format/level_parser.h"
#include "content/level_format/level_symbols.h"

namespace {

using content::Cell;
using content::EntityKind;
using content::LevelData;
using content::Terrain;

// A short last row, a hole typed as a space and one as '_', Windows line ends, comments and
// blank lines around the grid: everything a hand-edited file may hold.
const char* const kSample =
    "; a comment above everything\r\n"
    "name: Sample Hall\r\n"
    "\r\n"
    "number: 7\r\n"
    "cell: 2.5\r\n"
    "grid:\r\n"
    "\r\n"
    "#######\r\n"
    "#S.c_o#\r\n"
    "#^m b.#\r\n"
    "#xraLG#\r\n"
    "###\r\n"
    "   \r\n"
    "\r\n";

// Gives the tests below a fresh copy of the parsed sample. If parsing fails, it records the
// failure and returns an empty level, because the ASSERT macros cannot be used in a function that
// returns a value; callers must therefore check sizes before they index.
LevelData parsedSample() {
  content::LevelParse parsed = content::parseLevel(kSample, "sample.txt");
  if (auto* error = std::get_if<content::ParseError>(&parsed)) {
    ADD_FAILURE() << content::describe(*error);
    return {};
  }
  return std::get<LevelData>(std::move(parsed));
}

// The blank lines before and after the rows are dropped, including the one made of spaces, which
// leaves 5 rows. The widest has 7 cells and sets the column count.
TEST(ParseLevel, ReadsHeaderAndPadsTheGrid) {
  const LevelData level = parsedSample();
  EXPECT_EQ(level.name, "Sample Hall");
  EXPECT_EQ(level.number, 7);
  EXPECT_EQ(level.grid.cellSize, 2.5f);
  EXPECT_EQ(level.grid.columns, 7);
  EXPECT_EQ(level.grid.rows, 5);
  ASSERT_EQ(level.rows.size(), 5u);
  EXPECT_EQ(level.rows[1], "#S.c_o#");
  // A typed space is stored as '_', and the short last row is filled up with '_' to 7 cells, so
  // later code meets one hole symbol and rows of equal length.
  EXPECT_EQ(level.rows[2], "#^m_b.#");
  EXPECT_EQ(level.rows[4], "###____");
  // Cells are column then row, counted from 0, unlike the lines and columns of a ParseError, which
  // count from 1.
  EXPECT_EQ(level.start, (Cell{1, 1}));
  EXPECT_EQ(level.goal, (Cell{5, 3}));
}

TEST(ParseLevel, TerrainUnderEveryCell) {
  const LevelData level = parsedSample();
  EXPECT_EQ(level.terrainAt({0, 0}), Terrain::Wall);
  EXPECT_EQ(level.terrainAt({1, 1}), Terrain::Floor);  // the start
  EXPECT_EQ(level.terrainAt({4, 1}), Terrain::Hole);   // typed '_'
  EXPECT_EQ(level.terrainAt({3, 2}), Terrain::Hole);   // typed ' '
  EXPECT_EQ(level.terrainAt({5, 4}), Terrain::Hole);   // padding of the short row
  // Cells outside the grid answer as holes, so callers can ask about a neighbour without checking
  // bounds first.
  EXPECT_EQ(level.terrainAt({-1, 0}), Terrain::Hole);
  EXPECT_EQ(level.terrainAt({0, 5}), Terrain::Hole);
  for (const content::LevelEntity& entity : level.entities) {
    EXPECT_EQ(level.terrainAt(entity.cell), Terrain::Floor) << entity.name;
  }
}

// Entities come row by row, left to right. The goal is one of them but the start is not. A name is
// L, the level number padded to two digits, the tag of the kind and a count from 1.
TEST(ParseLevel, EntitiesInReadingOrderWithTagNames) {
  const LevelData level = parsedSample();
  struct Expected {
    EntityKind kind;
    Cell cell;
    const char* name;
  };
  const Expected expected[] = {
      {EntityKind::Coin, {3, 1}, "L07-coin-1"},         {EntityKind::OneTimeCoin, {5, 1}, "L07-CoinFirsts-1"},
      {EntityKind::Spike, {1, 2}, "L07-spike-1"},       {EntityKind::MovingSpike, {2, 2}, "L07-spiky-1"},
      {EntityKind::Blade, {4, 2}, "L07-rb-1"},          {EntityKind::Tnt, {1, 3}, "L07-tnt-1"},
      {EntityKind::Obstacle, {2, 3}, "L07-rb1-1"},      {EntityKind::AnimatedHazard, {3, 3}, "L07-Bakara-1"},
      {EntityKind::LightPickup, {4, 3}, "L07-Light-1"}, {EntityKind::Goal, {5, 3}, "L07-win-1"},
  };
  // Ends the test on a wrong count, since the loop indexes both lists together.
  ASSERT_EQ(level.entities.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const content::LevelEntity& entity = level.entities[i];
    EXPECT_EQ(entity.kind, expected[i].kind) << i;
    EXPECT_EQ(entity.cell, expected[i].cell) << i;
    EXPECT_EQ(entity.name, expected[i].name) << i;
    EXPECT_EQ(entity.position, content::cellCentre(level.grid, entity.cell)) << i;
    // Making an entity leaves its symbol in the rows, so grid and entity list can be checked
    // against each other.
    EXPECT_EQ(level.glyphAt(entity.cell), content::glyphFor(entity.kind)) << i;
  }
}

// Each tag has its own counter, and it runs on from row to row: the first row holds o, c, o and
// gives CoinFirsts 1 and 2 around coin 1, then the second row goes on with CoinFirsts 3 and coin
// 2.
TEST(ParseLevel, OrdinalsCountPerTag) {
  const std::string text = "name: T\nnumber: 12\ngrid:\n#S.oco#\n#o.c.G#\n";
  const content::LevelParse parsed = content::parseLevel(text, "t.txt");
  const LevelData* level = std::get_if<LevelData>(&parsed);
  ASSERT_NE(level, nullptr);
  std::vector<std::string> names;
  for (const content::LevelEntity& entity : level->entities) names.push_back(entity.name);
  EXPECT_EQ(names, (std::vector<std::string>{"L12-CoinFirsts-1", "L12-coin-1", "L12-CoinFirsts-2", "L12-CoinFirsts-3",
                                             "L12-coin-2", "L12-win-1"}));
}

TEST(ParseLevel, CellSizeDefaultsToTwoAndTheTutorialCoinIsAllowedInLevelZero) {
  // The last argument is the number expected from the file name; 0 is a real value here and agrees
  // with the header.
  const content::LevelParse parsed = content::parseLevel("name: T\nnumber: 0\ngrid:\n#StG#\n", "level_00.txt", 0);
  const LevelData* level = std::get_if<LevelData>(&parsed);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->grid.cellSize, 2.0f);
  ASSERT_EQ(level->entities.size(), 2u);
  EXPECT_EQ(level->entities[0].kind, EntityKind::TutorialCoin);
  EXPECT_EQ(level->entities[0].name, "L00-CoinTuto-1");
}

// Start and goal sit in opposite corners, so the goal's cell shows that the last row and the last
// column were both kept. The neighbouring error tests cover one cell or row more.
TEST(ParseLevel, LargestGridIsAccepted) {
  std::string text = "name: Big\nnumber: 99\ngrid:\n";
  for (int row = 0; row < content::kMaxGridSide; ++row) {
    std::string line(static_cast<std::size_t>(content::kMaxGridSide), '.');
    if (row == 0) line[0] = 'S';
    if (row == content::kMaxGridSide - 1) line.back() = 'G';
    text += line + "\n";
  }
  const content::LevelParse parsed = content::parseLevel(text, "big.txt");
  const LevelData* level = std::get_if<LevelData>(&parsed);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->grid.columns, content::kMaxGridSide);
  EXPECT_EQ(level->grid.rows, content::kMaxGridSide);
  EXPECT_EQ(level->goal, (Cell{content::kMaxGridSide - 1, content::kMaxGridSide - 1}));
}

// Whatever the bytes, the parser answers: an error pointing inside the text, or a level whose
// parts agree with each other. Mutations of a good file reach far more paths than random noise.
TEST(ParseLevel, MangledFilesNeverBreakIt) {
  const std::string base = kSample;
  // The fixed seed repeats the same edits on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20240611u);
  const char bytes[] = "#._ SGcotLx^mbra:;\r\n\t\0\xff";
  // Taking the length from sizeof keeps the zero byte inside the array and drops just the
  // terminator. The added letters and digits let an edit turn one header key or number into
  // another.
  const std::string alphabet = std::string(bytes, sizeof bytes - 1) + "namecellgridnumber0123456789";
  // Both ends of the range are included, hence the size minus 1.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  int accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = base;
    const int edits = 1 + static_cast<int>(random() % 6);
    // Cutting or erasing can leave no text at all, and the remainder by a size of 0 below would be
    // undefined.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = alphabet[static_cast<std::size_t>(pick(random))]; break;
        case 1: text.insert(at, 1, alphabet[static_cast<std::size_t>(pick(random))]); break;
        // Takes 1 to 8 bytes; erase stops at the end of the text when fewer are left.
        case 2: text.erase(at, 1 + random() % 8); break;
        // Cuts the file off at this point, which can fall inside a header key or a grid row.
        default: text.resize(at); break;
      }
    }
    const content::LevelParse parsed = content::parseLevel(text, "mangled.txt");
    if (const auto* error = std::get_if<content::ParseError>(&parsed)) {
      const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      EXPECT_GE(error->line, 1) << text;
      EXPECT_LE(error->line, lines) << text;
      EXPECT_GE(error->column, 1) << text;
      EXPECT_FALSE(error->message.empty());
      continue;
    }
    ++accepted;
    const LevelData& level = std::get<LevelData>(parsed);
    // The row count and widths are checked before the symbols, because the lookups below rely on a
    // grid of the stated size.
    ASSERT_EQ(static_cast<int>(level.rows.size()), level.grid.rows) << text;
    for (const std::string& row : level.rows) ASSERT_EQ(static_cast<int>(row.size()), level.grid.columns);
    EXPECT_EQ(level.glyphAt(level.start), 'S') << text;
    EXPECT_EQ(level.glyphAt(level.goal), 'G') << text;
    for (const content::LevelEntity& entity : level.entities) {
      EXPECT_EQ(level.glyphAt(entity.cell), content::glyphFor(entity.kind)) << text;
    }
  }
  // Some mangled files must still be levels, or the second half checked nothing.
  EXPECT_GT(accepted, 100);
}

}  // namespace
