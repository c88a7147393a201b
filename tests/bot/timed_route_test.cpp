// Where a timed route puts the character at each moment: at the stops while it stays, on the
// straight line between centres while it walks, whatever order the moments are asked in.
#include <gtest/gtest.h>

#include "app/bot/timed_route.h"

namespace {

// Start at x=0 until 1 s, walk to x=3 by 2 s, stay until 4 s, walk up to z=3 by 5 s (the goal).
bot::TimedRoute lShaped() {
  return bot::TimedRoute({{{0, 0}, {0, 0, 0}, 0, 1}, {{1, 0}, {3, 0, 0}, 2, 4}, {{1, 1}, {3, 0, 3}, 5, 5}});
}

struct Moment {
  double at;
  kv::Vec3 where;
};

const Moment kMoments[] = {
    {-1.0, {0, 0, 0}}, {0.0, {0, 0, 0}},      {1.0, {0, 0, 0}}, {1.5, {1.5f, 0, 0}}, {2.0, {3, 0, 0}},
    {3.0, {3, 0, 0}},  {4.25, {3, 0, 0.75f}}, {5.0, {3, 0, 3}}, {60.0, {3, 0, 3}},
};

void expectAt(const bot::TimedRoute& route, const Moment& m) {
  const kv::Vec3 p = route.positionAt(m.at);
  EXPECT_NEAR(p.x, m.where.x, 1e-5f) << "at " << m.at << " s";
  EXPECT_NEAR(p.z, m.where.z, 1e-5f) << "at " << m.at << " s";
}

TEST(TimedRoute, PositionsInTimeOrder) {
  const bot::TimedRoute route = lShaped();
  for (const Moment& m : kMoments) expectAt(route, m);
  EXPECT_DOUBLE_EQ(route.seconds(), 5.0);
}

TEST(TimedRoute, PositionsAskedBackwardAndAtRandom) {
  const bot::TimedRoute route = lShaped();
  for (auto it = std::rbegin(kMoments); it != std::rend(kMoments); ++it) expectAt(route, *it);
  for (int i : {4, 0, 7, 2, 8, 1, 6}) expectAt(route, kMoments[i]);
}

TEST(TimedRoute, StopAtNamesTheStopBeingWalkedTo) {
  const bot::TimedRoute route = lShaped();
  EXPECT_EQ(route.stopAt(0.5), 0u);
  EXPECT_EQ(route.stopAt(1.5), 1u);
  EXPECT_EQ(route.stopAt(3.0), 1u);
  EXPECT_EQ(route.stopAt(4.5), 2u);
  EXPECT_EQ(route.stopAt(99), 2u);
}

TEST(TimedRoute, DelayedKeepsTheStartAndMovesEverythingElse) {
  const bot::TimedRoute later = lShaped().delayed(2.0);
  expectAt(later, {0.5, {0, 0, 0}});
  expectAt(later, {3.0, {0, 0, 0}});
  expectAt(later, {3.5, {1.5f, 0, 0}});
  expectAt(later, {6.25, {3, 0, 0.75f}});
  EXPECT_DOUBLE_EQ(later.stops().front().arrive, 0.0);
  EXPECT_DOUBLE_EQ(later.seconds(), 7.0);
}

TEST(TimedRoute, AnEmptyRouteStaysAtTheOrigin) {
  const bot::TimedRoute none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.positionAt(3.0), kv::Vec3{});
  EXPECT_DOUBLE_EQ(none.seconds(), 0.0);
}

}  // namespace
