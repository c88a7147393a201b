/*
 * Answers what a grid character means and which glyph and tag belong to an entity kind. Ground
 * characters and the start are handled by a switch, entities by one table searched by glyph or by
 * kind, so parsing and naming draw on the same rows.
 */
#include "content/level_format/level_symbols.h"

#include <array>

namespace content {
namespace {

struct EntityRow {
  EntityKind kind;
  char glyph;
  std::string_view tag;
};

// Glyphs must be unique and differ from those in symbolFor's switch, which is tried first.
constexpr std::array<EntityRow, 11> kEntities{{
    {EntityKind::Goal, 'G', "win"},
    {EntityKind::Coin, 'c', "coin"},
    {EntityKind::OneTimeCoin, 'o', "CoinFirsts"},
    {EntityKind::TutorialCoin, 't', "CoinTuto"},
    {EntityKind::LightPickup, 'L', "Light"},
    {EntityKind::Tnt, 'x', "tnt"},
    {EntityKind::Spike, '^', "spike"},
    {EntityKind::MovingSpike, 'm', "spiky"},
    {EntityKind::Blade, 'b', "rb"},
    {EntityKind::Obstacle, 'r', "rb1"},
    {EntityKind::AnimatedHazard, 'a', "Bakara"},
}};

const EntityRow& rowFor(EntityKind kind) {
  for (const EntityRow& row : kEntities) {
    if (row.kind == kind) return row;
  }
  // A kind without a row gets the goal's glyph and tag.
  return kEntities[0];
}

}  // namespace

std::optional<CellSymbol> symbolFor(char glyph) {
  switch (glyph) {
    case '.': return CellSymbol{'.', Terrain::Floor, false, std::nullopt};
    case '#': return CellSymbol{'#', Terrain::Wall, false, std::nullopt};
    case ' ':
    case kHoleGlyph: return CellSymbol{kHoleGlyph, Terrain::Hole, false, std::nullopt};
    case 'S': return CellSymbol{'S', Terrain::Floor, true, std::nullopt};
    default: break;
  }
  for (const EntityRow& row : kEntities) {
    if (row.glyph == glyph) return CellSymbol{glyph, Terrain::Floor, false, row.kind};
  }
  return std::nullopt;
}

char glyphFor(EntityKind kind) { return rowFor(kind).glyph; }

std::string_view tagFor(EntityKind kind) { return rowFor(kind).tag; }

}  // namespace content
