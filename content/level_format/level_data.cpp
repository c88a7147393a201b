/*
 * Looks up what a parsed level holds at a cell, treating everything outside the grid and every
 * unknown glyph as a hole, and formats a parse error as one log line.
 */
#include "content/level_format/level_data.h"

#include "content/level_format/level_geometry.h"
#include "content/level_format/level_symbols.h"

namespace content {

char LevelData::glyphAt(Cell cell) const {
  if (cell.row < 0 || cell.row >= static_cast<int>(rows.size())) return kHoleGlyph;
  const std::string& row = rows[static_cast<std::size_t>(cell.row)];
  // Measured against this row's own length, so a row shorter than the others reads as holes past
  // its end.
  if (cell.column < 0 || cell.column >= static_cast<int>(row.size())) return kHoleGlyph;
  return row[static_cast<std::size_t>(cell.column)];
}

Terrain LevelData::terrainAt(Cell cell) const {
  const std::optional<CellSymbol> symbol = symbolFor(glyphAt(cell));
  return symbol ? symbol->terrain : Terrain::Hole;
}

kv::Vec3 LevelData::startPosition() const { return cellCentre(grid, start); }

std::string describe(const ParseError& error) {
  std::string line = error.file;
  if (error.line > 0) {
    line += ':' + std::to_string(error.line) + ':' + std::to_string(error.column);
  }
  line += ": ";
  line += error.message;
  return line;
}

}  // namespace content
