// The proof that a level can be won with every coin: a timed walk from the start through
// every coin to the goal that touches nothing deadly.
#pragma once
#include <string>
#include <vector>

#include "app/levelcheck/route_grid.h"
#include "app/levelcheck/timed_search.h"
#include "content/level_format/level_data.h"

namespace levelcheck {

struct RouteFailure {
  enum class Kind { None, Unreachable, NoTiming };
  Kind kind = Kind::None;
  content::Cell at;          // the coin or goal that could not be reached
  std::string target;        // its object name
  std::vector<int> hazards;  // for NoTiming: the moving hazards on the shortest way there
};

struct PlannedRoute {
  bool found = false;
  std::vector<Visit> visits;       // from the start to the goal
  int moves = 0;                   // cells walked into
  int turns = 0;                   // changes of direction: what a player has to remember
  float seconds = 0;               // from the level start to the goal
  float waitSeconds = 0;           // of it, standing still for a hazard
  std::vector<int> hazardsPassed;  // indices into RouteGrid::hazards(), in the order met
  RouteFailure failure;
};

bool isCoin(content::EntityKind kind);

// Tries the order of coins that is shortest without the hazards first, then the nearest coin
// in time at every step. `legSeconds` bounds the search for each coin.
PlannedRoute planRoute(const content::LevelData& level, RouteGrid& grid, float legSeconds);

}  // namespace levelcheck
