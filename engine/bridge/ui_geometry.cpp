/*
 * Places UI rectangles from the root downwards: each frame is worked out from its parent's, so the
 * parent has to be laid out first. A frame carries its designed and its shown rectangle side by
 * side, and a child moves by how far the two differ in its parent. No layout is kept here, so
 * uiRectOf repeats the whole walk at each call.
 */
#include "engine/bridge/ui_geometry.h"

#include <algorithm>
#include <vector>

namespace engine::bridge {

ScreenRect UiCanvas::safeRect() const {
  const float l = std::max(0.0f, safe.left), r = std::max(0.0f, safe.right);
  const float t = std::max(0.0f, safe.top), b = std::max(0.0f, safe.bottom);
  return {l, b, std::max(0.0f, width - l - r), std::max(0.0f, 1080 - t - b)};
}

UiFrame rootFrame(const UiCanvas& canvas) {
  UiFrame f;
  f.designed = {0, 0, 1920, 1080};
  f.shown = canvas.safeRect();
  f.drawn = canvas.whole();
  f.bleeds = true;
  return f;
}

UiFrame frameOf(World& world, kv::ObjectId id, const UiFrame& parent, const UiCanvas& canvas) {
  auto* r = world.component<UiRectComponent>(id, kv::ComponentKind::UiRect);
  if (!r) return parent;
  const kv::Vec3 p = world.worldPosition(id);
  UiFrame f;
  f.designed = {p.x - r->pivotX * r->width, p.y - r->pivotY * r->height, r->width, r->height};
  if (r->stretch) {
    // fills its parent as shown; a move away from the middle (a slide) moves it along
    const float dx = f.designed.x - parent.designed.x, dy = f.designed.y - parent.designed.y;
    // The size difference to the parent is kept in pixels: a width of 1820 in a parent designed
    // 1920 and shown 2340 wide gives 2340 - 100 = 2240.
    f.shown = {parent.shown.x + dx, parent.shown.y + dy, parent.shown.w + (r->width - parent.designed.w),
               parent.shown.h + (r->height - parent.designed.h)};
    f.bleeds = parent.bleeds && dx == 0 && dy == 0;
    f.drawn = f.bleeds ? canvas.whole() : f.shown;
    return f;
  }
  // the anchor point as designed and as shown: the rectangle keeps its offset from it
  const float ax = parent.shown.x + r->anchorX * parent.shown.w - (parent.designed.x + r->anchorX * parent.designed.w);
  const float ay = parent.shown.y + r->anchorY * parent.shown.h - (parent.designed.y + r->anchorY * parent.designed.h);
  // Directly under the root, on a 2340 wide canvas without insets, anchorX 1 shifts by 2340 - 1920
  // = 420 and 0.5 by 210; the size stays as designed.
  f.shown = {f.designed.x + ax, f.designed.y + ay, f.designed.w, f.designed.h};
  f.drawn = f.shown;
  return f;
}

ScreenRect uiRectOf(World& world, kv::ObjectId id, const UiCanvas& canvas) {
  if (!world.component<UiRectComponent>(id, kv::ComponentKind::UiRect)) return {};
  std::vector<kv::ObjectId> chain;
  // Gathered from the object upwards, then walked in reverse, because frameOf needs the parent's
  // frame.
  for (kv::ObjectId at = id; world.get(at); at = world.get(at)->parent) chain.push_back(at);
  UiFrame f = rootFrame(canvas);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = frameOf(world, *it, f, canvas);
  return f.shown;
}

ScreenRect uiRectOf(World& world, kv::ObjectId id, float canvasWidth) { return uiRectOf(world, id, UiCanvas{canvasWidth, {}}); }

}  // namespace engine::bridge
