// The hazard motions the route proof relies on, at the moments a level designer reads them
// off the README: a wrong phase here would prove levels a player cannot pass.
#include <gtest/gtest.h>

#include "app/levelcheck/hazard_motion.h"

namespace {

using namespace levelcheck;

TEST(MotionModel, SpikesRestThenSinkAndRiseEverySevenSeconds) {
  struct Moment {
    float seconds;
    float sink;
  };
  const Moment moments[] = {
      {0.0f, 0.0f},  {1.5f, 0.0f},   // the first rest
      {2.5f, 1.0f},  {3.5f, 2.0f},   // half way down in a second, at the bottom after two
      {4.5f, 1.0f},  {5.5f, 0.0f},   // straight back up: no rest at the bottom
      {7.0f, 0.0f},  {8.5f, 0.0f},   // three seconds at the top
      {9.5f, 1.0f},  {10.5f, 2.0f},  // and again, seven seconds later
      {17.5f, 2.0f},
  };
  for (const Moment& m : moments) {
    EXPECT_NEAR(spikeSink(m.seconds), m.sink, 1e-4f) << "at " << m.seconds << " s";
  }
  // The in-out sine is slow at both ends: a quarter of the way in time is well under a quarter of the way down.
  EXPECT_LT(spikeSink(2.0f), 0.5f * 0.5f * kSpikeTravel);
}

TEST(MotionModel, BladesTurnClockwiseSeenFromAbove) {
  // The arm starts along +x; a quarter turn later it points toward -z, the bottom of the
  // overview picture, and after half a turn the other arm is where the first one began.
  const kv::Vec3 start = bladeDirection(0.0f, 20.0f);
  EXPECT_NEAR(start.x, 1.0f, 1e-5f);
  const kv::Vec3 quarter = bladeDirection(4.5f, 20.0f);
  EXPECT_NEAR(quarter.x, 0.0f, 1e-5f);
  EXPECT_NEAR(quarter.z, -1.0f, 1e-5f);
  const kv::Vec3 quarterBrisk = bladeDirection(1.8f, 50.0f);
  EXPECT_NEAR(quarterBrisk.z, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(bladePeriod(20.0f), 9.0f);
  EXPECT_FLOAT_EQ(bladePeriod(50.0f), 3.6f);
  EXPECT_NEAR(bladeDirection(bladePeriod(50.0f), 50.0f).x, -1.0f, 1e-5f);
}

TEST(MotionModel, MacesSwingOneCellEachWayAlongTheRow) {
  EXPECT_NEAR(maceOffset(0.0f, 2.5f), 0.0f, 1e-5f);
  EXPECT_NEAR(maceOffset(1.0f, 2.5f), 2.5f, 1e-5f);  // first toward the next column
  EXPECT_NEAR(maceOffset(2.0f, 2.5f), 0.0f, 1e-5f);
  EXPECT_NEAR(maceOffset(3.0f, 2.5f), -2.5f, 1e-5f);
  EXPECT_NEAR(maceOffset(5.0f, 2.0f), 2.0f, 1e-5f);
}

}  // namespace
