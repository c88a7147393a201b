#include "engine/bridge/ui_geometry.h"

namespace engine::bridge {

ScreenRect uiRectOf(World& world, kv::ObjectId id, float canvasWidth) {
  auto* r = world.component<UiRectComponent>(id, kv::ComponentKind::UiRect);
  if (!r) return {};
  const kv::Vec3 p = world.worldPosition(id);
  const float margin = (canvasWidth - 1920.0f) / 2;
  return {p.x - r->pivotX * r->width + margin, p.y - r->pivotY * r->height, r->width, r->height};
}

}  // namespace engine::bridge
