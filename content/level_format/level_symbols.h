// The legend of the level grid: one character per cell. content/levels/README.md shows the
// same table for level designers.
#pragma once
#include <optional>
#include <string_view>

#include "content/level_format/level_data.h"

namespace content {

struct CellSymbol {
  char glyph = '.';
  Terrain terrain = Terrain::Floor;
  bool start = false;
  std::optional<EntityKind> entity;
};

// The meaning of a grid character, or nothing when it is not in the legend.
std::optional<CellSymbol> symbolFor(char glyph);

// The character that stands for an object kind in a level file.
char glyphFor(EntityKind kind);

// The tag the game tells the object apart by ("win", "coin", "CoinFirsts", ...).
std::string_view tagFor(EntityKind kind);

// Tag of the wall pieces, which are terrain rather than entities.
inline constexpr std::string_view kWallTag = "wall";

// Holes may be typed as a space or '_'; the parser stores them as this one.
inline constexpr char kHoleGlyph = '_';

}  // namespace content
