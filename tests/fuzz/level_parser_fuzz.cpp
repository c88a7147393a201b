// The level parser on any bytes: it never crashes, and what it accepts is a level the scene
// builder can place without checking again (a grid within bounds, one start and one goal on
// floor, objects on their own cells with unique names); what it refuses names a place that
// exists in the text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "content/level_format/level_geometry.h"
#include "content/level_format/level_parser.h"
#include "content/level_format/level_symbols.h"
#include "fuzz_check.h"

namespace {

// Hands the input to the level parser as text and checks the outcome in one of two ways. A refusal
// must carry a message and a position that fits the text. An accepted level has its number, name,
// grid and entities checked against one another, then the same text is parsed twice more, once
// expecting its own number and once the next. A broken check aborts the process, so later checks
// may rely on earlier ones: start and goal are known to lie inside the grid before their cells are
// read.
constexpr std::string_view kFile = "level_fuzz.txt";

// Cells count from zero and the upper bounds are excluded: with 5 columns, column 4 is inside and
// column 5 is not.
bool inside(const content::GridShape& grid, content::Cell c) {
  return c.column >= 0 && c.row >= 0 && c.column < grid.columns && c.row < grid.rows;
}

void checkLevel(const content::LevelData& level) {
  using content::Terrain;
  FUZZ_CHECK(level.number >= 0 && level.number <= 999, "number %d", level.number);
  FUZZ_CHECK(!level.name.empty() && level.name.size() <= 64, "name of %zu bytes", level.name.size());
  // The cast matters where char is signed: a UTF-8 byte of 0x80 or more would be negative there
  // and count as a control character.
  FUZZ_CHECK(std::none_of(level.name.begin(), level.name.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
             "control character in the name");
  FUZZ_CHECK(std::isfinite(level.grid.cellSize) && level.grid.cellSize >= 0.5f && level.grid.cellSize <= 10.0f, "cell %g",
             static_cast<double>(level.grid.cellSize));
  FUZZ_CHECK(level.grid.rows >= 1 && level.grid.rows <= content::kMaxGridSide, "rows %d", level.grid.rows);
  FUZZ_CHECK(level.grid.columns >= 1 && level.grid.columns <= content::kMaxGridSide, "columns %d", level.grid.columns);
  FUZZ_CHECK(level.rows.size() == static_cast<std::size_t>(level.grid.rows), "%zu rows kept", level.rows.size());
  for (const std::string& row : level.rows) {
    FUZZ_CHECK(row.size() == static_cast<std::size_t>(level.grid.columns), "a row of %zu cells", row.size());
    // A space is ruled out separately, whatever symbolFor() says of it. The mask keeps a negative
    // char from printing with leading ff digits.
    for (char glyph : row) FUZZ_CHECK(content::symbolFor(glyph) && glyph != ' ', "glyph 0x%02x kept", glyph & 0xff);
  }
  FUZZ_CHECK(inside(level.grid, level.start) && inside(level.grid, level.goal), "start or goal outside the grid");
  FUZZ_CHECK(level.terrainAt(level.start) == Terrain::Floor, "start not on floor");
  FUZZ_CHECK(level.terrainAt(level.goal) == Terrain::Floor, "goal not on floor");
  FUZZ_CHECK(level.glyphAt(level.start) == 'S', "start cell reads '%c'", level.glyphAt(level.start));

  // Both sets find duplicates through insert(), whose `second` is false when the entry was already
  // there: a second entity on cell (3, 4) stops the run.
  std::set<std::string> names;
  std::set<std::pair<int, int>> cells;
  int goals = 0, tutorialCoins = 0;
  for (const content::LevelEntity& e : level.entities) {
    FUZZ_CHECK(inside(level.grid, e.cell), "an entity outside the grid");
    FUZZ_CHECK(level.glyphAt(e.cell) == content::glyphFor(e.kind), "entity on a '%c' cell", level.glyphAt(e.cell));
    FUZZ_CHECK(level.terrainAt(e.cell) == Terrain::Floor, "entity without floor under it");
    FUZZ_CHECK(names.insert(e.name).second, "name %s twice", e.name.c_str());
    FUZZ_CHECK(cells.insert({e.cell.column, e.cell.row}).second, "two entities on one cell");
    FUZZ_CHECK(e.name.find('-') != std::string::npos, "name %s could be a save key", e.name.c_str());
    const kv::Vec3 centre = content::cellCentre(level.grid, e.cell);
    // Compared exactly, without a tolerance: the stored position must be the very floats that
    // cellCentre() gives for the cell.
    FUZZ_CHECK(centre.x == e.position.x && centre.y == e.position.y && centre.z == e.position.z, "entity off its cell centre");
    if (e.kind == content::EntityKind::Goal) {
      ++goals;
      // Together with the count after the loop, this leaves exactly one goal entity, standing on
      // the goal cell.
      FUZZ_CHECK(e.cell == level.goal, "the goal entity is not on the goal cell");
    }
    if (e.kind == content::EntityKind::TutorialCoin) ++tutorialCoins;
  }
  FUZZ_CHECK(goals == 1, "%d goal entities", goals);
  // No tutorial coin is fine in any level; a single one is accepted in level 0 only.
  FUZZ_CHECK(tutorialCoins <= 1 && (tutorialCoins == 0 || level.number == 0), "%d tutorial coins in level %d", tutorialCoins,
             level.number);
}

void checkRefusal(const content::ParseError& error, std::string_view text) {
  // One more than the line breaks, so empty text has one line and "a\nb\n" has three; an error at
  // the very end, after the last break, is still in range.
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  FUZZ_CHECK(error.file == kFile, "error names file %s", error.file.c_str());
  FUZZ_CHECK(!error.message.empty(), "an error without a message");
  FUZZ_CHECK(error.line >= 0 && error.line <= lines, "line %d of %d", error.line, lines);
  FUZZ_CHECK(error.column >= 0 && (error.line == 0 || error.column >= 1), "column %d on line %d", error.column, error.line);
  // rfind() with position 0 can match only at the start, which makes it a test for the prefix.
  FUZZ_CHECK(content::describe(error).rfind(std::string(kFile), 0) == 0, "describe() does not start with the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view carries its own length: the input has no closing null and may hold null bytes in the
  // middle.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const content::LevelParse parsed = content::parseLevel(text, kFile);
  if (const auto* error = std::get_if<content::ParseError>(&parsed)) {
    checkRefusal(*error, text);
    return 0;
  }
  const auto& level = std::get<content::LevelData>(parsed);
  checkLevel(level);
  // The number check of a level file named for its number: the same number passes, another fails.
  const content::LevelParse named = content::parseLevel(text, kFile, level.number);
  FUZZ_CHECK(std::holds_alternative<content::LevelData>(named), "refused under its own number");
  FUZZ_CHECK(std::get<content::LevelData>(named).rows == level.rows, "another grid under its own number");
  // Holds at the upper end too: a level numbered 999 is expected as 1000 here and must be refused.
  const content::LevelParse misnamed = content::parseLevel(text, kFile, level.number + 1);
  FUZZ_CHECK(std::holds_alternative<content::ParseError>(misnamed), "accepted under number %d", level.number + 1);
  return 0;
}
