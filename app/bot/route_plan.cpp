/*
 * Turns a level and the bot's timing limits into a timed route. The level check's own route is
 * planned first, and its visits, held in grid ticks, are measured against the two limits. If it is
 * late enough it is used as it stands; if it is too early but calm, the whole of it is shifted.
 * Otherwise the same coins are walked again in the same order with a timed search from a later
 * start, a few times over, until a walk keeps both limits. Ticks become seconds only when the
 * route is built.
 */
#include "app/bot/route_plan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/levelcheck/route_grid.h"
#include "app/levelcheck/route_planner.h"
#include "app/levelcheck/timed_search.h"
#include "content/level_format/level_geometry.h"

namespace bot {

namespace {

using levelcheck::RouteGrid;
using levelcheck::Visit;

constexpr float kLegSeconds = 300.0f;  // the longest walk searched between two coins, as the check
constexpr double kTick = RouteGrid::kTickSeconds;
// From a coin's centre to where the character first touches its trigger: the coin's sphere,
// the character's capsule and some room.
constexpr float kCoinReach = 0.6f + 0.35f + 0.25f;
constexpr int kReplanTries = 8;

int directionBetween(const RouteGrid& grid, int from, int to) {
  for (int d = 0; d < levelcheck::kDirections; ++d) {
    if (grid.neighbour(from, d) == to) return d;
  }
  // The two cells are not one step apart.
  return -1;
}

bool routeIsCalm(const RouteGrid& grid, const std::vector<Visit>& visits) {
  for (std::size_t i = 0; i < visits.size(); ++i) {
    if (!grid.calm(visits[i].cell)) return false;
    if (i + 1 < visits.size() && !grid.calmMove(visits[i].cell, directionBetween(grid, visits[i].cell, visits[i + 1].cell))) {
      return false;
    }
  }
  return true;
}

const content::LevelEntity* entityAt(const content::LevelData& level, content::Cell cell) {
  for (const content::LevelEntity& e : level.entities) {
    if (e.cell == cell) return &e;
  }
  return nullptr;
}

// The first moment the walk touches a coin that is destroyed when taken, or nothing.
std::optional<double> firstDestroyedCoin(const content::LevelData& level, const RouteGrid& grid, const std::vector<Visit>& visits,
                                         float walkingSpeed) {
  // Begins at 1: the first visit is the start itself, where the character already stands.
  for (std::size_t i = 1; i < visits.size(); ++i) {
    const content::LevelEntity* e = entityAt(level, grid.cellOf(visits[i].cell));
    // The touch comes before the arrival at the cell's centre: the reach is 1.2 units, so at 4
    // units a second it is 0.3 s earlier.
    if (e && e->kind == content::EntityKind::Coin) return visits[i].arriveTick * kTick - kCoinReach / walkingSpeed;
  }
  return std::nullopt;
}

// How much later the walk must begin to keep the bot's two moments.
double delayNeeded(const content::LevelData& level, const RouteGrid& grid, const std::vector<Visit>& visits,
                   const PlanRequest& request) {
  // The larger of the two shortfalls wins, and zero or less means the walk is late enough. With
  // control from 2 s and a departure at 0.5 s the first is 1.5; a coin touched at 3 s but counted
  // at 5 s raises it to 2.
  double delay = request.controlFrom - visits.front().departTick * kTick;
  if (const std::optional<double> coin = firstDestroyedCoin(level, grid, visits, request.walkingSpeed)) {
    delay = std::max(delay, request.coinsCountedAt - *coin);
  }
  return delay;
}

// The coins in the order the walk first reaches them.
std::vector<int> coinOrder(const content::LevelData& level, const RouteGrid& grid, const std::vector<Visit>& visits) {
  std::vector<int> order;
  for (const Visit& v : visits) {
    const content::LevelEntity* e = entityAt(level, grid.cellOf(v.cell));
    // A walk may cross a coin's cell more than once; only the first crossing sets its place in the
    // order.
    if (e && levelcheck::isCoin(e->kind) && std::find(order.begin(), order.end(), v.cell) == order.end()) {
      order.push_back(v.cell);
    }
  }
  return order;
}

// The same coins in the same order, walked with the check's timed search from a later start.
std::optional<std::vector<Visit>> walkFrom(RouteGrid& grid, int start, int goal, const std::vector<int>& coins, int fromTick) {
  levelcheck::TimedSearch search(grid);
  const int horizon = static_cast<int>(kLegSeconds / kTick);
  std::vector<Visit> route;
  std::vector<int> taken;
  int cell = start;
  int tick = fromTick;
  // Adds one leg to the route and moves cell and tick to its end, so the next leg starts where and
  // when this one stopped. On failure nothing is changed.
  auto walkTo = [&](int target, int avoid) {
    const std::optional<std::vector<Visit>> leg = search.findLeg({cell, tick, {target}, avoid, horizon});
    if (!leg) return false;
    for (const Visit& v : *leg) taken.push_back(v.cell);
    if (route.empty()) {
      route = *leg;
    } else {
      // A leg begins in the cell where the last one ended, so the two visits become one: the
      // earlier arrival with the new departure. Reached at tick 40 and left at 55, it is a single
      // stop from 40 to 55, and the leg's first visit is not inserted again.
      route.back().departTick = leg->front().departTick;
      route.insert(route.end(), leg->begin() + 1, leg->end());
    }
    cell = leg->back().cell;
    tick = leg->back().arriveTick;
    return true;
  };
  for (int coin : coins) {
    // A coin crossed on the way to an earlier one is already taken and needs no leg of its own.
    if (std::find(taken.begin(), taken.end(), coin) != taken.end()) continue;
    if (!walkTo(coin, goal)) return std::nullopt;
  }
  if (!walkTo(goal, -1)) return std::nullopt;
  return route;
}

TimedRoute toRoute(const content::LevelData& level, const RouteGrid& grid, const std::vector<Visit>& visits) {
  std::vector<Stop> stops;
  stops.reserve(visits.size());
  for (const Visit& v : visits) {
    const content::Cell cell = grid.cellOf(v.cell);
    stops.push_back({cell, content::cellCentre(level.grid, cell), v.arriveTick * kTick, v.departTick * kTick});
  }
  stops.front().arrive = 0;  // the character stands at the start from the first frame
  // Nothing follows the goal, so its stop ends on arrival.
  stops.back().depart = stops.back().arrive;
  return TimedRoute(std::move(stops));
}

}  // namespace

Plan planRoute(const content::LevelData& level, const PlanRequest& request) {
  Plan plan;
  levelcheck::MotionSettings motion;
  motion.walkingSpeed = request.walkingSpeed;
  if (request.bladeSpeed > 0) motion.bladeSpeed = request.bladeSpeed;
  int coins = 0;
  for (const content::LevelEntity& e : level.entities) coins += levelcheck::isCoin(e.kind) ? 1 : 0;
  // Room for one leg of full length per coin and one more to the goal: three coins give 1200
  // seconds' worth of ticks.
  RouteGrid grid(level, motion, static_cast<int>(kLegSeconds / kTick) * (coins + 1));
  const int start = grid.index(level.start);
  const int goal = grid.index(level.goal);
  // A later departure means a longer wait on this cell, so it must be calm before any route is
  // considered.
  if (!grid.calm(start)) {
    plan.failure = "the start is within reach of a moving hazard";
    return plan;
  }

  const levelcheck::PlannedRoute proven = levelcheck::planRoute(level, grid, kLegSeconds);
  if (!proven.found) {
    plan.failure = "the level check finds no route to " + proven.failure.target;
    return plan;
  }
  plan.checkSeconds = proven.seconds;
  plan.calm = routeIsCalm(grid, proven.visits);

  const double delay = delayNeeded(level, grid, proven.visits, request);
  if (delay <= 0 || plan.calm) {
    // Nothing moves near a calm walk, so any later start is as safe as the proven one.
    plan.route = toRoute(level, grid, proven.visits);
    // Rounded up to whole ticks, so the shifted walk never starts earlier than the delay asks.
    if (delay > 0) plan.route = plan.route.delayed(std::ceil(delay / kTick) * kTick);
    plan.found = plan.checkersOwn = true;
    return plan;
  }

  const std::vector<int> order = coinOrder(level, grid, proven.visits);
  int fromTick = proven.visits.front().departTick + static_cast<int>(std::ceil(delay / kTick));
  for (int attempt = 0; attempt < kReplanTries; ++attempt) {
    const std::optional<std::vector<Visit>> visits = walkFrom(grid, start, goal, order, fromTick);
    if (!visits) break;
    // A search from another tick may wait or turn elsewhere, so the new walk is measured again
    // instead of being taken as late enough.
    const double more = delayNeeded(level, grid, *visits, request);
    if (more <= 0) {
      plan.route = toRoute(level, grid, *visits);
      plan.calm = routeIsCalm(grid, *visits);
      plan.found = true;
      return plan;
    }
    // The shortfall is above zero here, so rounding up moves the start by at least one tick and no
    // try repeats the last.
    fromTick += static_cast<int>(std::ceil(more / kTick));
  }
  plan.failure = "no safe walk in the check's coin order from " + std::to_string(fromTick * kTick) + " s";
  return plan;
}

}  // namespace bot
