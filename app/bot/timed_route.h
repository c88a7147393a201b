// A walk over cell centres on the level's clock: where the character should stand at every
// moment of the level, counted from the frame the level's objects begin (when the moving
// hazards start), in the level container's space.
#pragma once
#include <cstddef>
#include <vector>

#include "content/level_format/level_data.h"
#include "platform/math.h"

namespace bot {

// One stay at a cell centre: walked in at `arrive`, walked out at `depart` (level seconds).
struct Stop {
  content::Cell cell;
  kv::Vec3 at;  // the cell centre on the floor, in the level container's space
  double arrive = 0;
  double depart = 0;
};

class TimedRoute {
 public:
  TimedRoute() = default;
  explicit TimedRoute(std::vector<Stop> stops) : stops_(std::move(stops)) {}

  const std::vector<Stop>& stops() const { return stops_; }
  bool empty() const { return stops_.empty(); }
  // When the last stop (the goal) is reached.
  double seconds() const { return stops_.empty() ? 0 : stops_.back().arrive; }

  // Where the route is at a level time: at a stop while staying, on the straight line
  // between two centres while walking; the first stop before the start, the last after the end.
  // Times asked in order move a cursor a stop at a time, so a whole level costs one pass.
  kv::Vec3 positionAt(double seconds) const;
  // The stop the route is at or walking toward at that time.
  std::size_t stopAt(double seconds) const;

  // The same walk, every moment later by `seconds`.
  TimedRoute delayed(double seconds) const;

 private:
  std::size_t seek(double seconds) const;

  std::vector<Stop> stops_;
  mutable std::size_t cursor_ = 0;  // the first stop not yet departed at the last time asked
};

}  // namespace bot
