/*
 * Works out where and when a player can stand or walk on a level. The constructor closes cells,
 * collects the moving hazards and registers a watch for each cell centre or walk that a hazard can
 * come near. Its order matters: the watches need the radius and the move length, and the radius
 * needs the fastest hazard. The first query that reads a watch has its whole tick table computed
 * through touches; later ones only look up bits. That is why clearAt and moveClear are not const.
 */
#include "app/levelcheck/route_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/level_format/level_geometry.h"

namespace levelcheck {

namespace {

constexpr int kWordBits = 64;

int words(int bits) { return (bits + kWordBits - 1) / kWordBits; }

// A blade closes only the cell of its hub here; its turning arms are also kept as a timed hazard.
bool closedByFixedHazard(content::EntityKind kind) {
  using content::EntityKind;
  return kind == EntityKind::Spike || kind == EntityKind::Tnt || kind == EntityKind::Blade || kind == EntityKind::Obstacle;
}

// Squared distance from a point to an axis-aligned square on the floor plane.
float squareDistance2(float px, float pz, float cx, float cz, float half) {
  const float dx = std::max(std::abs(px - cx) - half, 0.0f);
  const float dz = std::max(std::abs(pz - cz) - half, 0.0f);
  return dx * dx + dz * dz;
}

// The number of ticks after which a motion of this period repeats, or 0 when that is not a
// whole number of ticks.
int wholeTicks(float periodSeconds) {
  const float ticks = periodSeconds / RouteGrid::kTickSeconds;
  // A period of 2 s is 80 ticks; 2.01 s is 80.4 ticks and gives 0. The small tolerance absorbs
  // float rounding.
  const float rounded = std::round(ticks);
  return rounded >= 1 && std::abs(ticks - rounded) < 1e-3f ? static_cast<int>(rounded) : 0;
}

}  // namespace

RouteGrid::RouteGrid(const content::LevelData& level, const MotionSettings& motion, int tableTicks)
    : columns_(level.grid.columns),
      rows_(level.grid.rows),
      cell_(level.grid.cellSize),
      grid_(level.grid),
      motion_(motion),
      tableTicks_(std::max(tableTicks, 1)) {
  const auto cells = static_cast<std::size_t>(cellCount());
  standable_.assign(cells, 0);
  for (int i = 0; i < cellCount(); ++i) {
    standable_[static_cast<std::size_t>(i)] = level.terrainAt(cellOf(i)) == content::Terrain::Floor;
  }

  float fastestHazard = 0;  // units per second, for what can slip between two ticks
  for (const content::LevelEntity& e : level.entities) {
    if (closedByFixedHazard(e.kind)) standable_[static_cast<std::size_t>(index(e.cell))] = 0;
    TimedHazard h;
    h.entity = e.kind;
    h.cell = e.cell;
    h.x = e.position.x;
    h.z = e.position.z;
    h.name = e.name;
    if (e.kind == content::EntityKind::MovingSpike) {
      h.kind = HazardKind::MovingSpike;
    } else if (e.kind == content::EntityKind::Blade) {
      h.kind = HazardKind::Blade;
      // Radians per second times the reach give the speed of the arm's tip. A moving spike adds no
      // speed, as its footprint stays put on the floor plane.
      fastestHazard = std::max(fastestHazard, motion.bladeSpeed * std::numbers::pi_v<float> / 180.0f * bladeReach(cell_));
    } else if (e.kind == content::EntityKind::AnimatedHazard) {
      h.kind = HazardKind::AnimatedHazard;
      fastestHazard = std::max(fastestHazard, 2.0f * std::numbers::pi_v<float> * cell_ / kMacePeriod);
    } else {
      continue;
    }
    hazards_.push_back(std::move(h));
  }

  centres_.resize(cells);
  for (int i = 0; i < cellCount(); ++i) centres_[static_cast<std::size_t>(i)] = content::cellCentre(grid_, cellOf(i));
  tabulateMotions();
  // Positions are tested at ticks only, so any moment lies within half a tick of a test. The
  // capsule grows by what the player and the fastest hazard can close in that time: at 4 units a
  // second each, 0.5 * 0.025 * 8 = 0.1.
  radius_ = motion.capsuleRadius + 0.5f * kTickSeconds * (motion.walkingSpeed + fastestHazard);
  // Rounded up, less a small allowance so that float error does not add a tick: a slack of 0.1 s
  // gives 4.
  slackTicks_ = static_cast<int>(std::ceil(motion.timingSlack / kTickSeconds - 1e-4f));
  // A cell of 2 units at 4 units a second takes 20 ticks. The minimum of 1 keeps divisions by the
  // move length defined.
  moveTicks_ = std::max(1, static_cast<int>(std::ceil(cell_ / motion.walkingSpeed / kTickSeconds - 1e-4f)));

  cellWatches_.assign(cells, {});
  edgeWatches_.assign(cells * 2, {});
  for (int h = 0; h < static_cast<int>(hazards_.size()); ++h) {
    // Only cells within a blade's reach (the longest of any hazard) can be near it.
    const content::Cell at = hazards_[static_cast<std::size_t>(h)].cell;
    // The extra cell catches a walk that starts out of reach and ends within it.
    const int around = static_cast<int>(std::ceil((bladeReach(cell_) + kBladeArmHalfWidth + radius_) / cell_)) + 1;
    for (int row = std::max(0, at.row - around); row <= std::min(rows_ - 1, at.row + around); ++row)
      for (int column = std::max(0, at.column - around); column <= std::min(columns_ - 1, at.column + around); ++column) {
        const int c = index({column, row});
        if (!standable(c)) continue;
        if (reaches(hazards_[static_cast<std::size_t>(h)], centre(c))) {
          cellWatches_[static_cast<std::size_t>(c)].push_back(addWatch(h, c, c, 1));
        }
        for (int direction : {kRight, kDown}) {
          const int n = neighbour(c, direction);
          if (n < 0 || !standable(n)) continue;
          bool near = false;
          // One sample per tick, both ends included, so point p is where the player is p ticks
          // after leaving.
          for (int p = 0; p <= moveTicks_ && !near; ++p) {
            const float f = static_cast<float>(p) / static_cast<float>(moveTicks_);
            near = reaches(hazards_[static_cast<std::size_t>(h)], centre(c) + (centre(n) - centre(c)) * f);
          }
          if (near) edgeWatches_[edgeOf(c, direction)].push_back(addWatch(h, c, n, moveTicks_ + 1));
        }
      }
  }

  // Numbered only after the watches exist, because calm reads them. Closed cells keep -1 too.
  restless_.assign(cells, -1);
  for (int c = 0; c < cellCount(); ++c) {
    if (standable(c) && !calm(c)) restless_[static_cast<std::size_t>(c)] = restlessCount_++;
  }
}

int RouteGrid::neighbour(int cell, int direction) const {
  const content::Cell at = cellOf(cell);
  switch (direction) {
    // With 10 columns, cell 9 has no right neighbour, though cell 10 exists at the start of the
    // next row.
    case kRight: return at.column + 1 < columns_ ? cell + 1 : -1;
    case kLeft: return at.column > 0 ? cell - 1 : -1;
    case kDown: return at.row + 1 < rows_ ? cell + columns_ : -1;
    default: return at.row > 0 ? cell - columns_ : -1;
  }
}

// Both directions of a walk share one slot: with 10 columns, left from cell 5 and right from cell
// 4 are both slot 8, up from 15 and down from 5 both slot 11. The neighbour must be on the grid.
std::size_t RouteGrid::edgeOf(int cell, int direction) const {
  if (direction == kLeft) return static_cast<std::size_t>(cell - 1) * 2;
  if (direction == kUp) return static_cast<std::size_t>(cell - columns_) * 2 + 1;
  return static_cast<std::size_t>(cell) * 2 + (direction == kDown ? 1 : 0);
}

kv::Vec3 RouteGrid::centre(int cell) const { return centres_[static_cast<std::size_t>(cell)]; }

void RouteGrid::tabulateMotions() {
  const auto at = [](int tick) { return static_cast<float>(tick) * kTickSeconds; };
  spikeSinks_.resize(static_cast<std::size_t>(wholeTicks(kSpikeCycle)));
  for (std::size_t t = 0; t < spikeSinks_.size(); ++t) spikeSinks_[t] = spikeSink(at(static_cast<int>(t)));
  maceOffsets_.resize(static_cast<std::size_t>(wholeTicks(kMacePeriod)));
  for (std::size_t t = 0; t < maceOffsets_.size(); ++t) maceOffsets_[t] = maceOffset(at(static_cast<int>(t)), cell_);
  // Stays empty when the period is not a whole number of ticks, which tells touches to compute the
  // arm itself.
  bladeDirections_.resize(static_cast<std::size_t>(wholeTicks(bladePeriod(motion_.bladeSpeed))));
  for (std::size_t t = 0; t < bladeDirections_.size(); ++t) {
    bladeDirections_[t] = bladeDirection(at(static_cast<int>(t)), motion_.bladeSpeed);
  }
}

kv::Vec3 RouteGrid::pointOf(const Watch& watch, int point) const {
  if (watch.points == 1) return centre(watch.from);
  const float f = static_cast<float>(point) / static_cast<float>(watch.points - 1);
  return centre(watch.from) + (centre(watch.to) - centre(watch.from)) * f;
}

// Asks whether the hazard could touch the point at any moment of its motion. The constructor
// creates watches from this answer alone, so it must cover whatever touches can report: a shape
// widened there must be widened here.
bool RouteGrid::reaches(const TimedHazard& hazard, kv::Vec3 p) const {
  switch (hazard.kind) {
    case HazardKind::MovingSpike: {
      const float half = 0.5f * kSpikeFootprint * cell_;
      return squareDistance2(p.x, p.z, hazard.x, hazard.z, half) < radius_ * radius_;
    }
    case HazardKind::Blade: {
      const float reach = bladeReach(cell_) + kBladeArmHalfWidth + radius_;
      const float dx = p.x - hazard.x, dz = p.z - hazard.z;
      return dx * dx + dz * dz < reach * reach;
    }
    case HazardKind::AnimatedHazard:
      return std::abs(p.x - hazard.x) < cell_ + kMaceHalfSize + radius_ && std::abs(p.z - hazard.z) < kMaceHalfSize + radius_;
  }
  return false;
}

bool RouteGrid::touches(const TimedHazard& hazard, kv::Vec3 p, int tick) const {
  // The tick wraps round the table: tick 85 of an 80-tick cycle reads entry 5. Ticks must not be
  // negative.
  const auto cycle = [tick](const auto& table) { return table[static_cast<std::size_t>(tick) % table.size()]; };
  switch (hazard.kind) {
    case HazardKind::MovingSpike: {
      if (cycle(spikeSinks_) >= motion_.safeSink) return false;
      const float half = 0.5f * kSpikeFootprint * cell_;
      return squareDistance2(p.x, p.z, hazard.x, hazard.z, half) < radius_ * radius_;
    }
    case HazardKind::Blade: {
      const kv::Vec3 arm = bladeDirections_.empty() ? bladeDirection(static_cast<float>(tick) * kTickSeconds, motion_.bladeSpeed)
                                                    : cycle(bladeDirections_);
      const float dx = p.x - hazard.x, dz = p.z - hazard.z;
      const float reach = bladeReach(cell_);
      // Projects the point on the arm, which extends to both sides of the hub, and clamps to its
      // ends. With the arm along x, a reach of 3 and an offset of (4, 0.5), the nearest point is 3
      // out and the squared distance 1 + 0.25.
      const float along = std::clamp(dx * arm.x + dz * arm.z, -reach, reach);
      const float ex = dx - arm.x * along, ez = dz - arm.z * along;
      const float clear = kBladeArmHalfWidth + radius_;
      return ex * ex + ez * ez < clear * clear;
    }
    case HazardKind::AnimatedHazard: {
      const float x = hazard.x + cycle(maceOffsets_);
      return squareDistance2(p.x, p.z, x, hazard.z, kMaceHalfSize) < radius_ * radius_;
    }
  }
  return false;
}

// Only registers the watch; its table waits for the first query. Callers keep the returned index,
// since a later push may move the elements.
int RouteGrid::addWatch(int hazard, int from, int to, int points) {
  Watch w;
  w.hazard = hazard;
  w.from = from;
  w.to = to;
  w.points = points;
  const TimedHazard& h = hazards_[static_cast<std::size_t>(hazard)];
  const float period = h.kind == HazardKind::MovingSpike ? kSpikeCycle
                       : h.kind == HazardKind::Blade     ? bladePeriod(motion_.bladeSpeed)
                                                         : kMacePeriod;
  const int repeat = wholeTicks(period);
  w.periodic = repeat > 0;
  w.ticks = w.periodic ? repeat : tableTicks_;
  watches_.push_back(std::move(w));
  return static_cast<int>(watches_.size()) - 1;
}

// Marks every tick at which the hazard touches a point, widened by the timing slack.
void RouteGrid::fill(Watch& watch) {
  const TimedHazard& hazard = hazards_[static_cast<std::size_t>(watch.hazard)];
  const int rowWords = words(watch.ticks);
  watch.unsafe.assign(static_cast<std::size_t>(rowWords * watch.points), 0);
  std::vector<std::uint8_t> hit(static_cast<std::size_t>(watch.ticks));
  for (int p = 0; p < watch.points; ++p) {
    const kv::Vec3 at = pointOf(watch, p);
    for (int t = 0; t < watch.ticks; ++t) {
      hit[static_cast<std::size_t>(t)] = touches(hazard, at, t);
    }
    std::uint64_t* row = watch.unsafe.data() + static_cast<std::size_t>(p * rowWords);
    for (int t = 0; t < watch.ticks; ++t) {
      if (!hit[static_cast<std::size_t>(t)]) continue;
      // With 4 slack ticks, a touch at tick 10 marks ticks 6 to 14.
      for (int s = t - slackTicks_; s <= t + slackTicks_; ++s) {
        int at = s;
        // A cycle joins end to start: of 80 ticks, -3 becomes 77. The second modulo is needed
        // because % keeps a negative sign. Without a cycle, ticks outside the table are dropped.
        if (watch.periodic) at = ((s % watch.ticks) + watch.ticks) % watch.ticks;
        else if (s < 0 || s >= watch.ticks) continue;
        // Tick 70 is bit 6 of word 1.
        row[at / kWordBits] |= std::uint64_t{1} << (at % kWordBits);
      }
    }
  }
  watch.ready = true;
}

// Past the end of a table that does not repeat nothing is known, so the tick counts as unsafe.
bool RouteGrid::unsafe(Watch& watch, int point, int tick) {
  if (!watch.ready) fill(watch);
  int at = tick;
  if (watch.periodic) at = tick % watch.ticks;
  else if (tick >= watch.ticks) return true;
  const std::uint64_t* row = watch.unsafe.data() + static_cast<std::size_t>(point * words(watch.ticks));
  return (row[at / kWordBits] >> (at % kWordBits)) & 1u;
}

// Looks at moving hazards only: a closed cell has no watches and reads as clear, so callers must
// ask standable first. The same holds for both ends of a walk in moveClear.
bool RouteGrid::clearAt(int cell, int tick) {
  for (int w : cellWatches_[static_cast<std::size_t>(cell)]) {
    if (unsafe(watches_[static_cast<std::size_t>(w)], 0, tick)) return false;
  }
  return true;
}

bool RouteGrid::moveClear(int cell, int direction, int departTick) {
  const bool forward = direction == kRight || direction == kDown;
  const int last = moveTicks_;
  for (int w : edgeWatches_[edgeOf(cell, direction)]) {
    Watch& watch = watches_[static_cast<std::size_t>(w)];
    for (int j = 0; j <= last; ++j) {
      // Points are stored from the left or upper cell, so a walk left or up reads them backwards
      // while time runs forward: with 20 ticks, point 20 at departure and point 0 on arrival. The
      // arrival tick is tested too.
      if (unsafe(watch, forward ? j : last - j, departTick + j)) return false;
    }
  }
  return true;
}

// Goes by place, not time: a hazard is listed even if it was far off when the player passed. Each
// appears once, as the constructor adds at most one watch per hazard and walk.
std::vector<int> RouteGrid::hazardsOfMove(int cell, int direction) const {
  std::vector<int> found;
  for (int w : edgeWatches_[edgeOf(cell, direction)]) found.push_back(watches_[static_cast<std::size_t>(w)].hazard);
  return found;
}

}  // namespace levelcheck
