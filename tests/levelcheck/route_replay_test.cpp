// Every proven route of every shipped level, walked again at 200 steps a second with the
// hazards worked out from their motions directly: the capsule never touches a moving hazard,
// not even a little early or late, and it takes every coin before the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "app/levelcheck/hazard_motion.h"
#include "app/levelcheck/level_check.h"
#include "app/levelcheck/route_grid.h"
#include "content/level_format/level_files.h"
#include "content/level_format/level_geometry.h"

namespace {

using namespace levelcheck;
using content::EntityKind;

// Five milliseconds a step, so the 0.05 s shifts below are ten steps each way.
constexpr float kStep = 1.0f / 200.0f;
constexpr float kCapsule = 0.35f;  // the character's own radius, without the check's margin
// Shifts of the player's timing within the check's slack.
constexpr float kShifts[] = {-0.05f, 0.0f, 0.05f};

// Squared distance on the floor plane from `p` to an upright square centred at (x, z), and 0
// inside it. For a half size of 1 and a point 2 to the right and 0.5 up, dx is 1 and dz is 0, so
// the result is 1. Callers compare it with a squared radius and need no root.
float squareGap2(kv::Vec3 p, float x, float z, float half) {
  const float dx = std::max(std::abs(p.x - x) - half, 0.0f);
  const float dz = std::max(std::abs(p.z - z) - half, 0.0f);
  return dx * dx + dz * dz;
}

// Whether the hazard's deadly part overlaps the capsule standing at `p` at time `t`.
bool hits(const content::LevelEntity& e, float cell, float bladeSpeed, kv::Vec3 p, float t) {
  switch (e.kind) {
    case EntityKind::MovingSpike:
      // The bed is deadly until it has sunk one unit, half of its way down. In the first cycle
      // that leaves it harmless from about 2.5 s to 4.5 s.
      return spikeSink(t) < 1.0f && squareGap2(p, e.position.x, e.position.z, 0.45f * cell) < kCapsule * kCapsule;
    case EntityKind::AnimatedHazard:
      return squareGap2(p, e.position.x + maceOffset(t, cell), e.position.z, kMaceHalfSize) < kCapsule * kCapsule;
    case EntityKind::Blade: {
      // The arm is turned here from the speed and the time, not fetched from bladeDirection, so a
      // mistake in that function would not hide itself in this replay.
      const kv::Vec3 arm = kv::Quat::angleAxis(bladeSpeed * t, kv::kUp).rotate(kv::kRight);
      const kv::Vec3 d{p.x - e.position.x, 0, p.z - e.position.z};
      // The nearest point on the blade's centre line. Clamping to both signs of the reach covers
      // the two opposite arms with one test; past a tip, the distance is taken from the tip.
      const float along = std::clamp(d.x * arm.x + d.z * arm.z, -bladeReach(cell), bladeReach(cell));
      const float gap = kBladeArmHalfWidth + kCapsule;
      return lengthSquared(d - arm * along) < gap * gap;
    }
    // Anything that does not move is left to the glyph test on the route's cells.
    default: return false;
  }
}

// Farther than this from a hazard's cell centre, nothing of it can reach the capsule.
float reachOf(const content::LevelEntity& e, float cell) {
  // These bounds must err on the large side, as a hazard beyond its bound is skipped without being
  // tested. With 3 unit cells a spike bed's corner is about 1.91 from the centre, 2.26 with the
  // capsule, within the bound of 3. A result of 0 also marks an entity as no moving hazard.
  switch (e.kind) {
    case EntityKind::MovingSpike: return cell;
    case EntityKind::AnimatedHazard: return cell + 1.5f;
    case EntityKind::Blade: return bladeReach(cell) + 1.0f;
    default: return 0;
  }
}

// Where the route has the player as time goes on: standing at a cell's centre, or walking
// straight to the next one. Asked at times that only grow.
class Walk {
 public:
  // Only references are kept, so the level and the visits must outlive the walk.
  Walk(const content::LevelData& level, const std::vector<Visit>& visits) : level_(level), visits_(visits) {}

  kv::Vec3 at(float t) {
    const float tick = RouteGrid::kTickSeconds;
    while (next_ + 1 < visits_.size() && t >= static_cast<float>(visits_[next_ + 1].arriveTick) * tick) ++next_;
    // At the last cell, or with a single visit, the player just stands there. back() needs at
    // least one visit, which the test asserts before it builds a walk.
    if (next_ + 1 >= visits_.size()) return centre(visits_.back().cell);
    const float depart = static_cast<float>(visits_[next_].departTick) * tick;
    const float arrive = static_cast<float>(visits_[next_ + 1].arriveTick) * tick;
    if (t <= depart) return centre(visits_[next_].cell);
    // Here `t` is past the departure and, after the loop above, before the arrival, so the divisor
    // is above zero. Leaving at 2.0 s and arriving at 2.5 s, the player is half way at 2.25 s.
    return lerp(centre(visits_[next_].cell), centre(visits_[next_ + 1].cell), (t - depart) / (arrive - depart));
  }

 private:
  // Undoes row * columns + column: with 9 columns, cell 21 is column 3 of row 2.
  kv::Vec3 centre(int cell) const {
    return content::cellCentre(level_.grid, {cell % level_.grid.columns, cell / level_.grid.columns});
  }
  const content::LevelData& level_;
  const std::vector<Visit>& visits_;
  // The last visit already arrived at. It never moves back, which is why times must grow and why
  // each route needs a walk of its own.
  std::size_t next_ = 0;
};

struct Shipped {
  std::map<int, content::LevelData> levels;
  CheckReport report;
};

// Loads and checks the whole folder on the first call and keeps the result for the rest of the
// run. Files that fail to parse are left out of the map.
const Shipped& shipped() {
  static const Shipped s = [] {
    Shipped out;
    for (content::LevelParse& parsed : content::loadLevelDirectory(KARVELO_LEVELS_DIR).levels) {
      if (auto* level = std::get_if<content::LevelData>(&parsed)) out.levels.emplace(level->number, *level);
    }
    out.report = checkDirectory(KARVELO_LEVELS_DIR, CheckOptions{});
    return out;
  }();
  return s;
}

TEST(RouteReplay, ProvenRoutesWalkThroughEveryCoinClearOfEveryHazard) {
  const Shipped& s = shipped();
  // Without this count an empty folder would pass, as the loops below would have nothing to look
  // at.
  ASSERT_EQ(s.report.levels.size(), 50u);
  for (const Problem& p : s.report.problems) ADD_FAILURE() << describe(p);
  for (const LevelReport& report : s.report.levels) {
    const content::LevelData& level = s.levels.at(report.number);
    for (const Problem& p : report.problems) ADD_FAILURE() << describe(p);
    for (const RouteReport& r : report.routes) {
      SCOPED_TRACE(report.file + " at blade speed " + std::to_string(r.bladeSpeed));
      ASSERT_TRUE(r.route.found);
      const std::vector<Visit>& visits = r.route.visits;
      ASSERT_FALSE(visits.empty());
      auto cellIndex = [&](content::Cell c) { return c.row * level.grid.columns + c.column; };
      EXPECT_EQ(visits.front().cell, cellIndex(level.start));
      EXPECT_EQ(visits.front().arriveTick, 0);
      EXPECT_EQ(visits.back().cell, cellIndex(level.goal));
      for (std::size_t i = 0; i + 1 < visits.size(); ++i) {
        EXPECT_NE(visits[i].cell, cellIndex(level.goal)) << "the goal ends the level before the last coin";
        const int step = std::abs(visits[i + 1].cell - visits[i].cell);
        EXPECT_TRUE(step == 1 || step == level.grid.columns) << "a jump between cells";
        EXPECT_GE(visits[i].departTick, visits[i].arriveTick);
        // No faster than walking speed.
        const float walk = static_cast<float>(visits[i + 1].arriveTick - visits[i].departTick) * RouteGrid::kTickSeconds;
        // The small allowance absorbs float rounding when a step takes exactly the time that
        // walking speed needs.
        EXPECT_GE(walk * MotionSettings{}.walkingSpeed + 1e-4f, level.grid.cellSize);
        const char glyph = level.glyphAt({visits[i + 1].cell % level.grid.columns, visits[i + 1].cell / level.grid.columns});
        // The spike bed 'm' and the mace 'a' are missing from this list on purpose: their cells
        // may be entered at the right moment, and the replay below judges the moment.
        EXPECT_TRUE(glyph != '#' && glyph != '_' && glyph != '^' && glyph != 'x' && glyph != 'b' && glyph != 'r')
            << "walks into '" << glyph << "'";
      }
      for (const content::LevelEntity& e : level.entities) {
        if (!isCoin(e.kind)) continue;
        const bool taken = std::any_of(visits.begin(), visits.end(), [&](const Visit& v) { return v.cell == cellIndex(e.cell); });
        EXPECT_TRUE(taken) << e.name;
      }

      const float end = static_cast<float>(visits.back().arriveTick) * RouteGrid::kTickSeconds;
      std::vector<const content::LevelEntity*> hazards;
      for (const content::LevelEntity& e : level.entities) {
        if (reachOf(e, level.grid.cellSize) > 0) hazards.push_back(&e);
      }
      int touches = 0;
      Walk walk(level, visits);
      // Three touches are enough to show a bad route; going on would flood the log with one
      // failure for nearly every step.
      for (int step = 0; step * kStep <= end && touches < 3; ++step) {
        // Multiplied out from the step count, so rounding does not pile up over a long route.
        const float t = static_cast<float>(step) * kStep;
        const kv::Vec3 p = walk.at(t);
        for (const content::LevelEntity* h : hazards) {
          const content::LevelEntity& e = *h;
          const float near = reachOf(e, level.grid.cellSize);
          if (lengthSquared(kv::Vec3{p.x - e.position.x, 0, p.z - e.position.z}) > near * near) continue;
          for (float shift : kShifts) {
            // The shift goes to the hazard's clock and not to the walk, which cannot be asked
            // about an earlier time. A player 0.05 s late meets the hazard 0.05 s further on.
            if (hits(e, level.grid.cellSize, r.bladeSpeed, p, t + shift)) {
              ADD_FAILURE() << e.name << " touches the player at " << t << " s (" << shift << " s off)";
              ++touches;
            }
          }
        }
      }
    }
  }
}

}  // namespace
