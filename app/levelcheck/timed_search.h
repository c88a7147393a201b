// The earliest safe walk from one moment in one cell to any of a set of cells: a search
// over cells and ticks, where calm cells keep only their earliest arrival (waiting there is
// always safe) and the cells moving hazards reach are told apart by the tick too.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/levelcheck/route_grid.h"

namespace levelcheck {

// A stay in one cell of a route: walked in at `arriveTick`, walked out at `departTick`.
struct Visit {
  int cell = 0;
  int arriveTick = 0;
  int departTick = 0;
};

struct LegRequest {
  int fromCell = 0;
  int fromTick = 0;
  std::vector<int> targets;  // the walk ends at the first of these it reaches
  int avoidCell = -1;        // never entered on the way (the goal, before the last coin)
  int horizonTicks = 0;      // give up after this long
};

class TimedSearch {
 public:
  explicit TimedSearch(RouteGrid& grid);

  // The visits from the start cell to the target reached, or nothing when no safe walk
  // arrives within the horizon.
  std::optional<std::vector<Visit>> findLeg(const LegRequest& request);

  // Walks (not ticks) from every cell to the nearest target, ignoring time; -1 when none can
  // be reached at all.
  std::vector<int> staticDistances(const std::vector<int>& targets, int avoidCell) const;

 private:
  struct Open {
    int f = 0;
    int tick = 0;
    int cell = 0;
  };
  static bool later(const Open& a, const Open& b) { return a.f != b.f ? a.f > b.f : a.tick < b.tick; }

  bool seen(int restless, int relative) const;
  void markSeen(int restless, int relative, std::uint8_t from);
  void push(int cell, int tick, std::uint8_t from, const LegRequest& request, const std::vector<int>& distance);
  std::vector<Visit> trace(int cell, int tick, const LegRequest& request) const;

  RouteGrid& grid_;
  int horizon_ = 0;
  std::vector<int> best_;                // calm cells: earliest arrival, or -1
  std::vector<std::uint8_t> calmFrom_;   // calm cells: how the earliest arrival came
  std::vector<std::uint64_t> seenBits_;  // restless cells: arrivals already queued, per tick
  std::vector<std::uint8_t> restlessFrom_;
  std::vector<Open> open_;
};

}  // namespace levelcheck
