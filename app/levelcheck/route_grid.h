// A level seen as the places a player can stand and walk between: cell centres joined by
// straight walks to the four neighbours, on a clock of fixed ticks. Fixed dangers (walls,
// holes, fixed spikes, TNT, blade hubs, obstacles) simply close their cells; the moving
// hazards make a walk or a wait safe at some ticks and deadly at others.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/levelcheck/hazard_motion.h"
#include "content/level_format/level_data.h"

namespace levelcheck {

enum class HazardKind : std::uint8_t { MovingSpike, Blade, AnimatedHazard };

struct TimedHazard {
  HazardKind kind = HazardKind::MovingSpike;
  content::EntityKind entity = content::EntityKind::MovingSpike;
  content::Cell cell;
  float x = 0;  // centre on the floor plane, in the level container's space
  float z = 0;
  std::string name;
};

// Directions of a walk, in grid terms.
enum Direction : int { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };
inline constexpr int kDirections = 4;
inline int opposite(int direction) { return (direction + 2) % kDirections; }

class RouteGrid {
 public:
  static constexpr float kTickSeconds = 1.0f / 40.0f;

  // `tableTicks` bounds the hazards whose motion does not repeat after a whole number of
  // ticks: past it their cells count as deadly.
  RouteGrid(const content::LevelData& level, const MotionSettings& motion, int tableTicks);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cellCount() const { return columns_ * rows_; }
  int index(content::Cell cell) const { return cell.row * columns_ + cell.column; }
  content::Cell cellOf(int index) const { return {index % columns_, index / columns_}; }
  int neighbour(int cell, int direction) const;  // -1 off the grid

  // Floor with nothing solid or always deadly on it.
  bool standable(int cell) const { return standable_[static_cast<std::size_t>(cell)] != 0; }
  // Ticks of one walk from a cell centre to the next at walking speed, rounded up.
  int moveTicks() const { return moveTicks_; }

  // No moving hazard ever comes near: a player may wait here as long as they like.
  bool calm(int cell) const { return cellWatches_[static_cast<std::size_t>(cell)].empty(); }
  bool calmMove(int cell, int direction) const { return edgeWatches_[edgeOf(cell, direction)].empty(); }
  // Calm cells are numbered -1; the others from 0 up, for the search's tables.
  int restlessIndex(int cell) const { return restless_[static_cast<std::size_t>(cell)]; }
  int restlessCount() const { return restlessCount_; }

  // Standing on the cell's centre at this tick is safe, with the timing slack on both sides.
  bool clearAt(int cell, int tick);
  // The walk to the neighbour that starts at this tick touches nothing deadly on the way.
  bool moveClear(int cell, int direction, int departTick);

  const std::vector<TimedHazard>& hazards() const { return hazards_; }
  // The hazards that come near a walk (for the report).
  std::vector<int> hazardsOfMove(int cell, int direction) const;

 private:
  // The ticks at which one hazard endangers the points of one walk (or one cell centre).
  struct Watch {
    int hazard = 0;
    int from = 0;  // cell the points start at
    int to = 0;    // cell they end at; equal to `from` for a cell centre
    int points = 1;
    int ticks = 0;  // length of the table; the motion repeats after it when `periodic`
    bool periodic = true;
    bool ready = false;
    std::vector<std::uint64_t> unsafe;  // `points` rows of `ticks` bits
  };

  std::size_t edgeOf(int cell, int direction) const;
  kv::Vec3 centre(int cell) const;
  kv::Vec3 pointOf(const Watch& watch, int point) const;
  bool reaches(const TimedHazard& hazard, kv::Vec3 point) const;
  bool touches(const TimedHazard& hazard, kv::Vec3 point, int tick) const;
  void tabulateMotions();
  int addWatch(int hazard, int from, int to, int points);
  void fill(Watch& watch);
  bool unsafe(Watch& watch, int point, int tick);

  int columns_ = 0;
  int rows_ = 0;
  float cell_ = 2.0f;
  content::GridShape grid_;
  MotionSettings motion_;
  float radius_ = 0;  // the capsule plus what can slip between two ticks
  int slackTicks_ = 0;
  int moveTicks_ = 1;
  int tableTicks_ = 0;
  std::vector<std::uint8_t> standable_;
  std::vector<kv::Vec3> centres_;
  // The motions tick by tick over one cycle; a blade whose half turn is not a whole number of
  // ticks has no table and is worked out at every tick.
  std::vector<float> spikeSinks_;
  std::vector<float> maceOffsets_;
  std::vector<kv::Vec3> bladeDirections_;
  std::vector<TimedHazard> hazards_;
  std::vector<Watch> watches_;
  std::vector<std::vector<int>> cellWatches_;  // per cell
  std::vector<std::vector<int>> edgeWatches_;  // per cell and direction right or down
  std::vector<int> restless_;
  int restlessCount_ = 0;
};

}  // namespace levelcheck
