// Where UI objects sit on the screen: each object with a kv::UiRect has its pivot at its
// world position on the 1920x1080 reference canvas. The window's canvas may be wider; the
// reference one is centred in it.
#pragma once
#include "engine/core/world.h"

namespace engine::bridge {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // reference pixels of the window's canvas, bottom-left, y up
  bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// The rectangle of a UI object, or an empty one (w = 0) when it has no kv::UiRect.
ScreenRect uiRectOf(World& world, kv::ObjectId id, float canvasWidth);

}  // namespace engine::bridge
