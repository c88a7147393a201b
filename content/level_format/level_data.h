// What a level file describes, once read: the grid, the start, the goal and the objects that
// stand on the floor. The scene builder turns this into the level container and its
// levelCheckPoints and cameras entries; nothing here knows about scene objects.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace content {

// A grid cell: column counted from the left, row from the top line of the grid, both from 0.
struct Cell {
  int column = 0;
  int row = 0;
  constexpr bool operator==(const Cell&) const = default;
};

// What is under a cell. Every cell that holds a start, a goal or an object is floor.
enum class Terrain : std::uint8_t { Floor, Wall, Hole };

// The objects a level container holds besides its walls and floor, one per cell.
enum class EntityKind : std::uint8_t {
  Goal,            // "win" trigger
  Coin,            // "coin": back in every attempt
  OneTimeCoin,     // "CoinFirsts": gone for good once taken, remembered by its name
  TutorialCoin,    // "CoinTuto": level 0 only
  LightPickup,     // "Light": one more use of the light
  Tnt,             // "tnt" trap with its "TNT" trigger child
  Spike,           // "spike": fixed spikes
  MovingSpike,     // "spiky": spikes that sink and rise (SpikeMove)
  Blade,           // "rb": rotating blade (rotateBlade)
  Obstacle,        // "rb1": obstacle whose child 0 the anti-obstacle power-up hides
  AnimatedHazard,  // "Bakara": moved by its animation
};

// How big the grid is and how big a cell is in world units.
struct GridShape {
  int columns = 0;
  int rows = 0;
  float cellSize = 2.0f;
};

struct LevelEntity {
  EntityKind kind = EntityKind::Coin;
  Cell cell;
  kv::Vec3 position;  // cell centre on the floor top, in the level container's space
  std::string name;   // unique over all levels; see objectName()
};

struct LevelData {
  std::string fileName;  // as given to the parser, for log lines
  std::string name;      // the header's display name
  int number = 0;        // the level number: 0 is the tutorial
  GridShape grid;
  // The grid as read, one string per row, all `grid.columns` long: short rows padded and
  // every hole written as '_'.
  std::vector<std::string> rows;
  Cell start;
  Cell goal;
  std::vector<LevelEntity> entities;  // in reading order; the goal is one of them

  Terrain terrainAt(Cell cell) const;  // outside the grid is a hole
  char glyphAt(Cell cell) const;       // '_' outside the grid
  kv::Vec3 startPosition() const;      // where levelCheckPoints puts the character
};

// Why a level file was refused. Line and column count from 1 and point at the offending
// byte; both are 0 when the problem is the file as a whole (missing, unreadable, too big).
struct ParseError {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
};

// "file:line:column: message", or "file: message" for whole-file problems: the one log line.
std::string describe(const ParseError& error);

using LevelParse = std::variant<LevelData, ParseError>;

}  // namespace content
