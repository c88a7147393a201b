#include "content/level_format/level_geometry.h"

#include <algorithm>
#include <cmath>

namespace content {

kv::Vec3 cellCentre(const GridShape& grid, Cell cell) {
  const float size = grid.cellSize;
  return {(static_cast<float>(cell.column) + 0.5f) * size, 0.0f, (static_cast<float>(grid.rows - cell.row) - 0.5f) * size};
}

std::optional<Cell> cellAt(const GridShape& grid, kv::Vec3 position) {
  if (!(grid.cellSize > 0.0f)) return std::nullopt;
  const float column = std::floor(position.x / grid.cellSize);
  const float fromBottom = std::floor(position.z / grid.cellSize);
  // Compared as floats first so that huge or non-finite positions never reach an int cast.
  if (!(column >= 0.0f && column < static_cast<float>(grid.columns))) return std::nullopt;
  if (!(fromBottom >= 0.0f && fromBottom < static_cast<float>(grid.rows))) return std::nullopt;
  return Cell{static_cast<int>(column), grid.rows - 1 - static_cast<int>(fromBottom)};
}

CameraPlacement overviewCamera(const GridShape& grid, const OverviewLens& lens) {
  const float width = static_cast<float>(grid.columns) * grid.cellSize;
  const float depth = static_cast<float>(grid.rows) * grid.cellSize;
  const float halfWidth = width * 0.5f + lens.margin;
  const float halfDepth = depth * 0.5f + lens.margin;
  const float tanVertical = std::tan(lens.verticalFovDegrees * 3.14159265358979f / 360.0f);
  const float tanHorizontal = tanVertical * lens.aspect;
  // Picture up is world z, picture right world x: depth fits the vertical angle, width the
  // horizontal one.
  const float distance = std::max(halfDepth / tanVertical, halfWidth / tanHorizontal);
  CameraPlacement placement;
  placement.position = {width * 0.5f, lens.wallHeight + distance, depth * 0.5f};
  placement.rotation = kv::Quat::lookRotation({0, -1, 0}, kv::kForward);
  return placement;
}

}  // namespace content
