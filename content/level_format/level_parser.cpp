/*
 * Turns the text of one level file into a LevelData, or into the first fault found, with its line
 * and column. parseLevel pulls lines from a single LineReader, feeding them to readHeaderLine
 * until "grid:" is met and to a GridReader after that. GridReader checks cells as the lines
 * arrive, keeps the rows as views into the text and remembers where the start and goal stood.
 * finish then checks that both exist, and only after that may build run. Both stages share the
 * line counter, so faults in the grid carry line numbers of the file.
 */
#include "content/level_format/level_parser.h"

#include <algorithm>
#include <array>

#include "content/level_format/level_geometry.h"
#include "content/level_format/level_header.h"
#include "content/level_format/level_symbols.h"
#include "content/level_format/object_names.h"

namespace content {
namespace {

// Hands out the lines of a text one by one, without their "\n" or "\r\n".
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(position_, end - position_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    position_ = end + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int number_ = 0;
};

// A grid line is blank when it holds nothing but spaces; blank lines around the grid are
// not rows, so an editor's trailing newlines change nothing.
bool isBlankRow(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Place {
  int line = 0;
  int column = 0;
};

std::string firstAt(const Place& place) {
  return "the first is at line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

class GridReader {
 public:
  GridReader(const LevelHeader& header, std::string_view file) : header_(header), file_(file) {}

  // Takes the next line after "grid:"; a problem stops the reading.
  std::optional<ParseError> take(std::string_view line, int lineNumber) {
    if (isBlankRow(line)) {
      if (!rows_.empty()) ++pendingBlank_;
      return std::nullopt;
    }
    // Pending blank lines count because this line turns them into rows: with 198 rows and 2
    // pending, it would be row 201.
    if (rows_.size() + static_cast<std::size_t>(pendingBlank_) >= kMaxGridSide) {
      return error(lineNumber, 1, "more than " + std::to_string(kMaxGridSide) + " rows");
    }
    // A blank line inside the grid is a row of holes.
    rows_.insert(rows_.end(), static_cast<std::size_t>(pendingBlank_), std::string_view{});
    pendingBlank_ = 0;
    // Cells are checked before the width, so a fault within the first 200 columns is reported
    // ahead of the row being too wide at column 201.
    const std::size_t scanned = std::min(line.size(), static_cast<std::size_t>(kMaxGridSide));
    for (std::size_t i = 0; i < scanned; ++i) {
      if (auto problem = takeCell(line[i], {lineNumber, static_cast<int>(i) + 1})) return problem;
    }
    if (line.size() > static_cast<std::size_t>(kMaxGridSide)) {
      return error(lineNumber, kMaxGridSide + 1, "row wider than " + std::to_string(kMaxGridSide) + " cells");
    }
    // Must come before the push, while the grid is still empty; cellOf measures rows from this
    // line.
    if (rows_.empty()) firstRowLine_ = lineNumber;
    rows_.push_back(line);
    return std::nullopt;
  }

  // After the last line: the grid must hold a start and a goal.
  std::optional<ParseError> finish(int gridLine) const {
    if (rows_.empty()) return error(gridLine, 1, "empty grid");
    if (!start_) return error(gridLine, 1, "no start 'S' in the grid");
    if (!goal_) return error(gridLine, 1, "no goal 'G' in the grid");
    return std::nullopt;
  }

  // Call only after finish has returned nothing, since start_ and goal_ are dereferenced
  // unchecked. The widest row is found first because shorter ones are padded with holes: rows of 5
  // and 3 cells both come out 5 wide.
  LevelData build() const {
    LevelData level;
    level.fileName = std::string(file_);
    level.name = header_.name;
    level.number = header_.number;
    std::size_t width = 0;
    for (std::string_view row : rows_) width = std::max(width, row.size());
    level.grid = {static_cast<int>(width), static_cast<int>(rows_.size()), header_.cellSize};
    level.start = cellOf(*start_);
    level.goal = cellOf(*goal_);
    // One counter per kind, indexed by the kind's numeric value, which must stay below 16. Adding
    // an entity earlier in the grid renumbers the later ones of its kind: "L03-CoinFirsts-2"
    // becomes "L03-CoinFirsts-3".
    std::array<int, 16> ordinals{};
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      std::string row(width, kHoleGlyph);
      for (std::size_t c = 0; c < rows_[r].size(); ++c) {
        // Holds a value for every stored character, since take lets through only those in the
        // legend; its glyph turns a typed space into '_'.
        const std::optional<CellSymbol> symbol = symbolFor(rows_[r][c]);
        row[c] = symbol->glyph;
        if (!symbol->entity) continue;
        LevelEntity entity;
        entity.kind = *symbol->entity;
        entity.cell = {static_cast<int>(c), static_cast<int>(r)};
        entity.position = cellCentre(level.grid, entity.cell);
        const int ordinal = ++ordinals[static_cast<std::size_t>(entity.kind)];
        entity.name = objectName(level.number, tagFor(entity.kind), ordinal);
        level.entities.push_back(std::move(entity));
      }
      level.rows.push_back(std::move(row));
    }
    return level;
  }

 private:
  std::optional<ParseError> takeCell(char glyph, Place place) {
    const std::optional<CellSymbol> symbol = symbolFor(glyph);
    if (!symbol) return error(place.line, place.column, "unknown symbol " + quoteByte(glyph));
    if (symbol->start) return once(start_, place, "start 'S'");
    // A cell without an entity compares unequal to every kind, so floor, walls and holes fall
    // through to the end.
    if (symbol->entity == EntityKind::Goal) return once(goal_, place, "goal 'G'");
    if (symbol->entity == EntityKind::TutorialCoin) {
      if (header_.number != 0) {
        return error(place.line, place.column, "the tutorial coin 't' belongs in level 0 only");
      }
      return once(tutorialCoin_, place, "tutorial coin 't'");
    }
    return std::nullopt;
  }

  std::optional<ParseError> once(std::optional<Place>& seen, Place place, std::string_view what) {
    if (seen) {
      return error(place.line, place.column, "second " + std::string(what) + "; " + firstAt(*seen));
    }
    seen = place;
    return std::nullopt;
  }

  Cell cellOf(Place place) const { return {place.column - 1, place.line - firstRowLine_}; }

  ParseError error(int line, int column, std::string message) const {
    return {std::string(file_), line, column, std::move(message)};
  }

  const LevelHeader& header_;
  std::string_view file_;
  // Views into the text given to parseLevel, which must outlive this reader; a blank line's row is
  // an empty view.
  std::vector<std::string_view> rows_;
  int pendingBlank_ = 0;
  int firstRowLine_ = 0;
  std::optional<Place> start_;
  std::optional<Place> goal_;
  std::optional<Place> tutorialCoin_;
};

}  // namespace

LevelParse parseLevel(std::string_view text, std::string_view fileName, std::optional<int> expectedNumber) {
  const auto fail = [&](int line, int column, std::string message) -> LevelParse {
    return ParseError{std::string(fileName), line, column, std::move(message)};
  };
  if (text.size() > kMaxLevelFileBytes) {
    return fail(0, 0, "file larger than " + std::to_string(kMaxLevelFileBytes) + " bytes");
  }
  // Also true for a text of no characters at all.
  if (std::all_of(text.begin(), text.end(), isWhitespace)) return fail(1, 1, "empty file");

  LineReader lines(text);
  std::string_view line;
  LevelHeader header;
  int gridLine = 0;
  while (gridLine == 0 && lines.next(line)) {
    const HeaderLineOutcome outcome = readHeaderLine(line, lines.number(), header, expectedNumber);
    if (outcome.problem) return fail(lines.number(), outcome.problem->column, outcome.problem->message);
    if (outcome.gridStarts) gridLine = lines.number();
  }
  if (gridLine == 0) return fail(lines.number(), 1, "no 'grid:' line after the header");
  if (header.nameLine == 0) return fail(gridLine, 1, "missing header 'name'");
  if (header.numberLine == 0) return fail(gridLine, 1, "missing header 'number'");

  GridReader grid(header, fileName);
  while (lines.next(line)) {
    if (auto problem = grid.take(line, lines.number())) return *problem;
  }
  if (auto problem = grid.finish(gridLine)) return *problem;
  return grid.build();
}

}  // namespace content
