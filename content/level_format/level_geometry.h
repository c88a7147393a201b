// Where the cells of a level lie in its container's space: x to the right, z forward, y up,
// floor top at y = 0. The grid covers x in [0, columns * cellSize] and z in
// [0, rows * cellSize]; the top line of the grid is the far end (largest z), so the level
// seen from above reads like its file.
#pragma once
#include <optional>

#include "content/level_format/level_data.h"
#include "platform/math.h"

namespace content {

// Centre of the cell on the floor top. Cells outside the grid follow the same rule.
kv::Vec3 cellCentre(const GridShape& grid, Cell cell);

// The cell holding a point (its height is ignored), or nothing outside the grid.
std::optional<Cell> cellAt(const GridShape& grid, kv::Vec3 position);

// What the overview camera sees through.
struct OverviewLens {
  float verticalFovDegrees = 60.0f;
  float aspect = 16.0f / 9.0f;  // width over height; pass the narrower one if both can occur
  float wallHeight = 2.0f;      // the wall tops are what comes closest to the camera
  float margin = 1.0f;          // world units of floor shown around the grid
};

struct CameraPlacement {
  kv::Vec3 position;
  kv::Quat rotation;  // looking straight down, the grid's far end at the top of the picture
};

// The cameras entry of a level: above the middle of the grid, high enough that the whole
// grid and its margin fit the lens at wall-top height.
CameraPlacement overviewCamera(const GridShape& grid, const OverviewLens& lens = {});

}  // namespace content
