// The bot's route: the level check's proven walk, started no earlier than the bot has the
// stick and reaching no destroyed coin before the level counts its coins; where moving hazards
// are near, a later start is searched again, and must stay safe by the check's own grid.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/bot/route_plan.h"
#include "app/levelcheck/route_grid.h"
#include "content/level_format/level_parser.h"

namespace {

constexpr float kSpeed = 4.0f;
constexpr double kTick = levelcheck::RouteGrid::kTickSeconds;

content::LevelData parsed(const std::string& grid) {
  content::LevelParse p = content::parseLevel("name: Test\nnumber: 7\ncell: 3\ngrid:\n" + grid, "level_07.txt");
  if (const auto* e = std::get_if<content::ParseError>(&p)) ADD_FAILURE() << content::describe(*e);
  return std::get<content::LevelData>(p);
}

const char* const kCalm =
    "#########\n"
    "#S..c..c#\n"
    "#.#####.#\n"
    "#c.....G#\n"
    "#########\n";

// A coin one cell from the start: taken about half a second in.
const char* const kCoinBesideTheStart =
    "#######\n"
    "#Sc..G#\n"
    "#######\n";

// Moving spikes across the only way to the goal.
const char* const kSpikesOnTheWay =
    "###########\n"
    "#S.c..m.c.#\n"
    "#########G#\n"
    "###########\n";

// Each walk between two stops is one cell at walking speed; the walk ends at the goal and
// passes every coin.
void expectAWholeWalk(const content::LevelData& level, const bot::TimedRoute& route) {
  const auto& stops = route.stops();
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.front().cell, level.start);
  EXPECT_EQ(stops.back().cell, level.goal);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const int dc = std::abs(stops[i].cell.column - stops[i - 1].cell.column);
    const int dr = std::abs(stops[i].cell.row - stops[i - 1].cell.row);
    EXPECT_EQ(dc + dr, 1) << "stop " << i;
    EXPECT_NEAR(stops[i].arrive - stops[i - 1].depart, level.grid.cellSize / kSpeed, 1e-6) << "stop " << i;
    EXPECT_GE(stops[i].depart, stops[i].arrive) << "stop " << i;
  }
  for (const content::LevelEntity& e : level.entities) {
    if (e.kind != content::EntityKind::Coin && e.kind != content::EntityKind::OneTimeCoin) continue;
    bool visited = false;
    for (const bot::Stop& s : stops) visited = visited || s.cell == e.cell;
    EXPECT_TRUE(visited) << e.name;
  }
}

double firstMoveOf(const bot::TimedRoute& route) { return route.stops().front().depart; }

TEST(RoutePlan, OnTimeTheBotWalksTheChecksOwnRoute) {
  const content::LevelData level = parsed(kCalm);
  const bot::Plan plan = bot::planRoute(level, {kSpeed, 0, 0, 0});
  ASSERT_TRUE(plan.found) << plan.failure;
  EXPECT_TRUE(plan.checkersOwn);
  EXPECT_TRUE(plan.calm);
  EXPECT_NEAR(plan.route.seconds(), plan.checkSeconds, 1e-6);
  expectAWholeWalk(level, plan.route);
}

TEST(RoutePlan, ACalmRouteWaitsForTheStickAndIsOtherwiseTheSame) {
  const content::LevelData level = parsed(kCalm);
  const bot::Plan onTime = bot::planRoute(level, {kSpeed, 0, 0, 0});
  const bot::Plan late = bot::planRoute(level, {kSpeed, 0, 3.0, 0});
  ASSERT_TRUE(late.found) << late.failure;
  EXPECT_TRUE(late.checkersOwn);
  EXPECT_GE(firstMoveOf(late.route), 3.0);
  EXPECT_LT(firstMoveOf(late.route), 3.0 + kTick + 1e-9);
  ASSERT_EQ(late.route.stops().size(), onTime.route.stops().size());
  const double shift = firstMoveOf(late.route) - firstMoveOf(onTime.route);
  for (std::size_t i = 1; i < late.route.stops().size(); ++i) {
    EXPECT_EQ(late.route.stops()[i].cell, onTime.route.stops()[i].cell);
    EXPECT_NEAR(late.route.stops()[i].arrive, onTime.route.stops()[i].arrive + shift, 1e-9);
  }
}

TEST(RoutePlan, NoDestroyedCoinIsTakenBeforeTheCoinsAreCounted) {
  const content::LevelData level = parsed(kCoinBesideTheStart);
  const bot::Plan rushed = bot::planRoute(level, {kSpeed, 0, 0, 0});
  ASSERT_TRUE(rushed.found) << rushed.failure;
  EXPECT_LT(firstMoveOf(rushed.route), 0.1);  // nothing to wait for without a count

  const bot::Plan counted = bot::planRoute(level, {kSpeed, 0, 0, 1.15});
  ASSERT_TRUE(counted.found) << counted.failure;
  const bot::Stop& coin = counted.route.stops()[1];
  ASSERT_EQ(coin.cell, (content::Cell{2, 1}));
  // The character touches the coin's trigger about 0.95 units before its centre.
  EXPECT_GE(coin.arrive - 0.95 / kSpeed, 1.15);
  expectAWholeWalk(level, counted.route);
}

TEST(RoutePlan, AOneTimeCoinBesideTheStartNeedsNoWait) {
  // Taken one-time coins are only switched off, so the count still sees them.
  const content::LevelData level = parsed("#######\n#So..G#\n#######\n");
  const bot::Plan plan = bot::planRoute(level, {kSpeed, 0, 0, 1.15});
  ASSERT_TRUE(plan.found) << plan.failure;
  EXPECT_LT(firstMoveOf(plan.route), 0.1);
}

TEST(RoutePlan, ALateStartPastMovingSpikesIsSearchedAgainAndStaysSafe) {
  const content::LevelData level = parsed(kSpikesOnTheWay);
  levelcheck::MotionSettings motion;
  motion.walkingSpeed = kSpeed;
  levelcheck::RouteGrid grid(level, motion, 40000);
  for (double late : {0.0, 0.8, 2.3, 5.0}) {
    SCOPED_TRACE(late);
    const bot::Plan plan = bot::planRoute(level, {kSpeed, 0, late, 0});
    ASSERT_TRUE(plan.found) << plan.failure;
    EXPECT_FALSE(plan.calm);
    EXPECT_GE(firstMoveOf(plan.route), late - 1e-9);
    expectAWholeWalk(level, plan.route);
    // Every stay and every walk clear of the spikes at its own ticks, by the check's grid.
    const auto& stops = plan.route.stops();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
      const int from = grid.index(stops[i].cell);
      const int arrive = static_cast<int>(std::lround(stops[i].arrive / kTick));
      const int depart = static_cast<int>(std::lround(stops[i].depart / kTick));
      for (int t = i == 0 ? depart : arrive; t <= depart; ++t)
        EXPECT_TRUE(grid.clearAt(from, t)) << "stop " << i << " tick " << t;
      int direction = 0;
      while (grid.neighbour(from, direction) != grid.index(stops[i + 1].cell)) ++direction;
      EXPECT_TRUE(grid.moveClear(from, direction, depart)) << "walk " << i;
    }
  }
}

TEST(RoutePlan, ALevelWithoutAWayToTheGoalHasNoRoute) {
  const content::LevelData level = parsed("#######\n#S.c#G#\n#######\n");
  const bot::Plan plan = bot::planRoute(level, {kSpeed, 0, 0, 0});
  EXPECT_FALSE(plan.found);
  EXPECT_NE(plan.failure.find("the goal"), std::string::npos) << plan.failure;
}

}  // namespace
