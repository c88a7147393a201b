// Cells and world positions, and the overview camera that must show the whole level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/level_format/level_geometry.h"

namespace {

using content::Cell;
using content::GridShape;

TEST(LevelGeometry, CellCentresRoundTrip) {
  const GridShape shapes[] = {{1, 1, 2.0f}, {9, 6, 3.0f}, {200, 200, 0.5f}, {13, 7, 2.5f}};
  // Assertions are used inside because the 200 by 200 grid alone has 40,000 cells; a fault would
  // otherwise be printed for thousands of them.
  for (const GridShape& grid : shapes) {
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        const kv::Vec3 centre = content::cellCentre(grid, {column, row});
        ASSERT_EQ(centre.y, 0.0f);
        ASSERT_EQ(content::cellAt(grid, centre), (Cell{column, row}));
        // Anywhere inside the cell, short of its far edges, still names it.
        const float inside = grid.cellSize * 0.49f;
        // The height of 5 must make no difference. With 3 unit cells the shift is 1.47, just short
        // of the edge at 1.5.
        ASSERT_EQ(content::cellAt(grid, centre + kv::Vec3{inside, 5.0f, -inside}), (Cell{column, row}));
        ASSERT_EQ(content::cellAt(grid, centre + kv::Vec3{-inside, 0.0f, inside}), (Cell{column, row}));
      }
    }
  }
}

TEST(LevelGeometry, TopRowIsTheFarEnd) {
  const GridShape grid{4, 3, 2.0f};
  // Rows count down from the far end: the grid is 3 * 2 = 6 deep, so row 0 is centred at z = 6 - 1
  // = 5 and row 2 at z = 1.
  EXPECT_EQ(content::cellCentre(grid, {0, 0}), (kv::Vec3{1.0f, 0.0f, 5.0f}));
  EXPECT_EQ(content::cellCentre(grid, {3, 2}), (kv::Vec3{7.0f, 0.0f, 1.0f}));
}

TEST(LevelGeometry, PointsOutsideTheGridHaveNoCell) {
  const GridShape grid{4, 3, 2.0f};
  // This grid covers x from 0 to 8 and z from 0 to 6, and the far edges themselves are outside.
  // -0.01 catches rounding toward zero, which would put it in column 0. NaN, infinity and 1e30
  // have no int value, so they must be turned away before any conversion.
  const kv::Vec3 outside[] = {{-0.01f, 0, 1}, {8.0f, 0, 1},     {1, 0, -0.01f},    {1, 0, 6.0f},
                              {NAN, 0, 1},    {1, 0, INFINITY}, {-1e30f, 0, 1e30f}};
  for (const kv::Vec3& point : outside) {
    EXPECT_FALSE(content::cellAt(grid, point).has_value()) << point.x << ", " << point.z;
  }
  // A zero cell size would mean dividing by zero; the answer is no cell.
  EXPECT_FALSE(content::cellAt(GridShape{4, 3, 0.0f}, {1, 0, 1}).has_value());
}

// Projects a point into the camera's picture: x and y in [-1, 1] when it is in view.
struct Projected {
  float x;
  float y;
  float depth;
};

Projected project(const content::CameraPlacement& camera, const content::OverviewLens& lens, kv::Vec3 point) {
  const kv::Vec3 local = camera.rotation.conjugate().rotate(point - camera.position);
  // Dividing by 360 halves the angle as it turns degrees into radians: 50 degrees give the tangent
  // of 25, half the picture's height at distance 1.
  const float tanVertical = std::tan(lens.verticalFovDegrees * 3.14159265f / 360.0f);
  return {local.x / (local.z * tanVertical * lens.aspect), local.y / (local.z * tanVertical), local.z};
}

TEST(LevelGeometry, OverviewCameraShowsEveryCornerAtWallTop) {
  const GridShape grids[] = {{9, 6, 3.0f}, {40, 12, 2.0f}, {12, 40, 2.0f}, {1, 1, 2.0f}};
  const content::OverviewLens lenses[] = {{}, {50.0f, 9.0f / 16.0f, 3.0f, 0.5f}, {70.0f, 1.0f, 2.0f, 0.0f}};
  for (const GridShape& grid : grids) {
    for (const content::OverviewLens& lens : lenses) {
      const content::CameraPlacement camera = content::overviewCamera(grid, lens);
      const kv::Vec3 forward = camera.rotation.forward();
      EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
      // The far end of the grid is at the top of the picture.
      EXPECT_NEAR(camera.rotation.up().z, 1.0f, 1e-5f);
      const float width = static_cast<float>(grid.columns) * grid.cellSize;
      const float depth = static_cast<float>(grid.rows) * grid.cellSize;
      float widest = 0.0f;
      for (float x : {-lens.margin, width + lens.margin}) {
        for (float z : {-lens.margin, depth + lens.margin}) {
          // The wall tops are nearer to a camera looking down than the floor is, so they land
          // farthest out in the picture. If they fit, so does the floor below them.
          const Projected seen = project(camera, lens, {x, lens.wallHeight, z});
          // A point behind the camera could still give x and y within range, so the depth is
          // tested as well.
          EXPECT_GT(seen.depth, 0.0f);
          EXPECT_LE(std::fabs(seen.x), 1.0f + 1e-4f);
          EXPECT_LE(std::fabs(seen.y), 1.0f + 1e-4f);
          widest = std::max({widest, std::fabs(seen.x), std::fabs(seen.y)});
        }
      }
      // The limits above would also hold for a camera far too high. At least one corner must
      // therefore lie beyond 0.6 of the way to the picture's edge.
      EXPECT_GT(widest, 0.6f) << grid.columns << "x" << grid.rows;
    }
  }
}

}  // namespace
