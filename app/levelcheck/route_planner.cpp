/*
 * Plans a timed walk from a level's start through its coins to the goal, or reports what stopped
 * it. planRoute first rules out targets that no walk can reach, then shortestOrder picks an order
 * of coins by cell count and walkCoins tries it leg by leg through TimedSearch. If that gets
 * stuck, a second walk drops the order and heads for the nearest coin in time. Each leg starts at
 * the cell and tick where the one before ended, and the goal stays off limits until no coin is
 * left.
 */
#include "app/levelcheck/route_planner.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace levelcheck {

namespace {

// More coins than this are ordered nearest first rather than by the exact shortest tour.
constexpr int kMostCoinsForExactOrder = 12;

// `cell` is the grid index the searches work with; `at` and `name` are kept so that a failure can
// point back into the level.
struct Target {
  int cell = 0;
  content::Cell at;
  std::string name;
};

// Shared by all legs of one planning run, so the search reuses its tables. `horizon` is in ticks
// and counts anew for each leg.
struct Walker {
  RouteGrid& grid;
  TimedSearch search;
  int horizon = 0;
  int goal = 0;
};

int directionBetween(const RouteGrid& grid, int from, int to) {
  for (int d = 0; d < kDirections; ++d) {
    if (grid.neighbour(from, d) == to) return d;
  }
  return -1;
}

// The order of coins that walks the fewest cells, start to goal, not minding the hazards.
std::vector<int> shortestOrder(Walker& w, int start, const std::vector<Target>& coins) {
  const int n = static_cast<int>(coins.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  if (n <= 1) return order;

  std::vector<std::vector<int>> from(static_cast<std::size_t>(n));  // walks from coin i to every cell
  for (int i = 0; i < n; ++i)
    from[static_cast<std::size_t>(i)] = w.search.staticDistances({coins[static_cast<std::size_t>(i)].cell}, w.goal);
  const std::vector<int> toGoal = w.search.staticDistances({w.goal}, -1);
  // Measured from the coin's side, so walk(i, start) stands for start to coin i; this needs walks
  // to be equally long both ways. planRoute has already turned away unreachable coins, whose -1
  // would pass for the shortest walk here.
  auto walk = [&](int i, int cell) { return from[static_cast<std::size_t>(i)][static_cast<std::size_t>(cell)]; };

  if (n > kMostCoinsForExactOrder) {
    std::vector<int> greedy;
    std::vector<char> used(static_cast<std::size_t>(n), 0);
    int at = start;
    for (int step = 0; step < n; ++step) {
      int pick = -1;
      for (int i = 0; i < n; ++i) {
        if (used[static_cast<std::size_t>(i)]) continue;
        // On a tie the coin listed first in the level wins.
        if (pick < 0 || walk(i, at) < walk(pick, at)) pick = i;
      }
      used[static_cast<std::size_t>(pick)] = 1;
      greedy.push_back(pick);
      at = coins[static_cast<std::size_t>(pick)].cell;
    }
    return greedy;
  }

  // One bit per coin, so each table has 2^n * n entries: 4096 * 12 = 49152 for 12 coins, and more
  // than double with one more.
  const std::size_t masks = std::size_t{1} << n;
  std::vector<int> cost(masks * static_cast<std::size_t>(n), INT_MAX);
  std::vector<int> before(masks * static_cast<std::size_t>(n), -1);
  // `cost` at a slot is the shortest walk that has taken the coins in `mask` and stands on `last`.
  // With 3 coins, mask 5 (coins 0 and 2) ending on coin 2 is slot 5 * 3 + 2 = 17.
  auto slot = [n](std::size_t mask, int last) { return mask * static_cast<std::size_t>(n) + static_cast<std::size_t>(last); };
  for (int i = 0; i < n; ++i) cost[slot(std::size_t{1} << i, i)] = walk(i, start);
  // Adding a coin always gives a larger mask, so going upwards means a cost is final before it is
  // built on.
  for (std::size_t mask = 1; mask < masks; ++mask) {
    for (int last = 0; last < n; ++last) {
      const int c = cost[slot(mask, last)];
      if (c == INT_MAX) continue;
      for (int next = 0; next < n; ++next) {
        if (mask & (std::size_t{1} << next)) continue;
        const std::size_t grown = mask | (std::size_t{1} << next);
        const int total = c + walk(last, coins[static_cast<std::size_t>(next)].cell);
        if (total < cost[slot(grown, next)]) {
          cost[slot(grown, next)] = total;
          before[slot(grown, next)] = last;
        }
      }
    }
  }
  const std::size_t all = masks - 1;
  int last = 0;
  for (int i = 1; i < n; ++i) {
    // Summed as long long because INT_MAX plus a walk would overflow an int.
    const long long a =
        static_cast<long long>(cost[slot(all, i)]) + toGoal[static_cast<std::size_t>(coins[static_cast<std::size_t>(i)].cell)];
    const long long b = static_cast<long long>(cost[slot(all, last)]) +
                        toGoal[static_cast<std::size_t>(coins[static_cast<std::size_t>(last)].cell)];
    if (a < b) last = i;
  }
  std::size_t mask = all;
  // Fills the order from the back by following `before`. The first coin's entry is -1, but the
  // loop ends before that could be used as a shift.
  for (int i = n - 1; i >= 0; --i) {
    order[static_cast<std::size_t>(i)] = last;
    const int prior = before[slot(mask, last)];
    mask &= ~(std::size_t{1} << last);
    last = prior;
  }
  return order;
}

// The leg's first visit is the cell the route already ends in, so the two become one stay. A route
// ending in {7, 40, 40} and a leg starting with {7, 40, 52} join as {7, 40, 52}, which keeps the
// wait.
void append(std::vector<Visit>& route, const std::vector<Visit>& leg) {
  if (route.empty()) {
    route = leg;
    return;
  }
  route.back().departTick = leg.front().departTick;
  route.insert(route.end(), leg.begin() + 1, leg.end());
}

void collect(const std::vector<Visit>& leg, const std::vector<Target>& coins, std::vector<char>& taken) {
  for (const Visit& v : leg) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
      if (coins[i].cell == v.cell) taken[i] = 1;
    }
  }
}

struct Attempt {
  std::vector<Visit> route;
  std::optional<std::size_t> stuckAt;  // the coin (or coins.size() for the goal) not reached
};

// Walks to the coins in the given order; with no order, to whichever is nearest in time.
// Coins passed on the way count as taken.
Attempt walkCoins(Walker& w, int start, const std::vector<Target>& coins, const std::vector<int>* order) {
  Attempt a;
  std::vector<char> taken(coins.size(), 0);
  std::size_t next = 0;  // place in `order`
  int cell = start;
  int tick = 0;
  for (;;) {
    LegRequest request{cell, tick, {}, w.goal, w.horizon};
    // coins.size() stands for the goal until a coin is chosen.
    std::size_t heading = coins.size();
    if (order) {
      while (next < coins.size() && taken[static_cast<std::size_t>((*order)[next])]) ++next;
      if (next < coins.size()) {
        heading = static_cast<std::size_t>((*order)[next]);
        request.targets.push_back(coins[heading].cell);
      }
    } else {
      for (std::size_t i = 0; i < coins.size(); ++i) {
        if (taken[i]) continue;
        request.targets.push_back(coins[i].cell);
        // The leg may end at any of the targets, so if it fails the first coin not yet taken is
        // the one named.
        if (heading == coins.size()) heading = i;
      }
    }
    if (request.targets.empty()) {
      request.targets.push_back(w.goal);
      // Lifting the ban on the goal also marks this as the last leg, which ends the loop below.
      request.avoidCell = -1;
    }
    const std::optional<std::vector<Visit>> leg = w.search.findLeg(request);
    if (!leg) {
      a.stuckAt = heading;
      return a;
    }
    collect(*leg, coins, taken);
    append(a.route, *leg);
    if (request.avoidCell < 0) return a;
    // The reached target was marked as taken by collect, so each round leaves fewer coins and the
    // loop ends.
    cell = leg->back().cell;
    tick = leg->back().arriveTick;
  }
}

// The moving hazards on the shortest way from a cell to a target, not minding time.
std::vector<int> hazardsOnTheWay(Walker& w, int from, int target, int avoid) {
  std::vector<int> found;
  const std::vector<int> distance = w.search.staticDistances({target}, avoid);
  int cell = from;
  // Each step goes to a neighbour one cell nearer, so it stops at 0. An unreachable start has -1
  // and gives an empty list.
  while (distance[static_cast<std::size_t>(cell)] > 0) {
    int next = -1, direction = 0;
    for (int d = 0; d < kDirections && next < 0; ++d) {
      const int n = w.grid.neighbour(cell, d);
      if (n >= 0 && distance[static_cast<std::size_t>(n)] == distance[static_cast<std::size_t>(cell)] - 1) {
        next = n;
        direction = d;
      }
    }
    for (int h : w.grid.hazardsOfMove(cell, direction)) {
      if (std::find(found.begin(), found.end(), h) == found.end()) found.push_back(h);
    }
    cell = next;
  }
  return found;
}

// Needs `visits` filled and not empty. The stay in the last cell is not counted as waiting.
void summarise(PlannedRoute& route, const RouteGrid& grid) {
  const std::vector<Visit>& v = route.visits;
  route.moves = static_cast<int>(v.size()) - 1;
  route.seconds = static_cast<float>(v.back().arriveTick) * RouteGrid::kTickSeconds;
  int waited = 0;
  int heading = -1;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    waited += v[i].departTick - v[i].arriveTick;
    const int d = directionBetween(grid, v[i].cell, v[i + 1].cell);
    // The first move sets the heading without being a turn: right, right, down, right makes two
    // turns.
    if (heading >= 0 && d != heading) ++route.turns;
    heading = d;
    for (int h : grid.hazardsOfMove(v[i].cell, d)) {
      if (std::find(route.hazardsPassed.begin(), route.hazardsPassed.end(), h) == route.hazardsPassed.end()) {
        route.hazardsPassed.push_back(h);
      }
    }
  }
  route.waitSeconds = static_cast<float>(waited) * RouteGrid::kTickSeconds;
}

}  // namespace

// checkSceneContract lists the same three kinds for its own count, so a new kind of coin belongs
// in both places.
bool isCoin(content::EntityKind kind) {
  return kind == content::EntityKind::Coin || kind == content::EntityKind::OneTimeCoin ||
         kind == content::EntityKind::TutorialCoin;
}

PlannedRoute planRoute(const content::LevelData& level, RouteGrid& grid, float legSeconds) {
  PlannedRoute route;
  Walker w{grid, TimedSearch(grid), static_cast<int>(legSeconds / RouteGrid::kTickSeconds), grid.index(level.goal)};
  const int start = grid.index(level.start);

  std::vector<Target> coins;
  for (const content::LevelEntity& e : level.entities) {
    if (isCoin(e.kind)) coins.push_back({grid.index(e.cell), e.cell, e.name});
  }

  // Avoiding the goal means that a coin which can be reached only through it counts as
  // unreachable.
  const std::vector<int> fromStart = w.search.staticDistances({start}, w.goal);
  for (const Target& c : coins) {
    if (fromStart[static_cast<std::size_t>(c.cell)] < 0) {
      route.failure = {RouteFailure::Kind::Unreachable, c.at, c.name, {}};
      return route;
    }
  }
  if (w.search.staticDistances({start}, -1)[static_cast<std::size_t>(w.goal)] < 0) {
    route.failure = {RouteFailure::Kind::Unreachable, level.goal, "the goal", {}};
    return route;
  }

  const std::vector<int> order = shortestOrder(w, start, coins);
  Attempt a = walkCoins(w, start, coins, &order);
  if (a.stuckAt) {
    // Both values must be read before the second walk overwrites `a`, as the report describes
    // where the first one got stuck.
    const std::size_t firstStuck = *a.stuckAt;
    const int stuckFrom = a.route.empty() ? start : a.route.back().cell;
    a = walkCoins(w, start, coins, nullptr);
    if (a.stuckAt) {
      const bool goal = firstStuck == coins.size();
      const int target = goal ? w.goal : coins[firstStuck].cell;
      route.failure = {RouteFailure::Kind::NoTiming, goal ? level.goal : coins[firstStuck].at,
                       goal ? "the goal" : coins[firstStuck].name, hazardsOnTheWay(w, stuckFrom, target, goal ? -1 : w.goal)};
      return route;
    }
  }
  route.found = true;
  route.visits = std::move(a.route);
  summarise(route, grid);
  return route;
}

}  // namespace levelcheck
