// Where UI objects sit on the screen. The scene lays its UI out on the 1920x1080 reference
// canvas: each object with a kv::UiRect has its pivot at its world position there, and
// keeps the anchor it was placed by. The window's canvas is 1080 reference pixels high and
// as wide as the window's shape makes it; on it, an anchor follows the real canvas: 0 and 1
// are the edges of the safe area (inside the notch and the home bar), 0.5 its middle, so a
// wider screen spreads the controls to its edges instead of showing a centred 16:9 box. A
// rectangle stretched over the whole canvas is drawn over the whole screen, notch included.
// On a 16:9 canvas without insets every rectangle is where the scene put it.
#pragma once
#include "engine/core/world.h"

namespace engine::bridge {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // reference pixels of the window's canvas, bottom-left, y up
  bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// What a host reports of the screen's edges that controls must keep clear of, in reference
// pixels (a phone's notch, rounded corners, home bar). Negative values count as 0.
struct SafeArea {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct UiCanvas {
  float width = 1920;  // reference pixels; the height is always 1080
  SafeArea safe;
  ScreenRect whole() const { return {0, 0, width, 1080}; }
  ScreenRect safeRect() const;
};

// A laid-out rectangle: where the scene designed it and where it shows. Children anchor
// inside `shown`; `drawn` is what its own background covers.
struct UiFrame {
  ScreenRect designed;
  ScreenRect shown;
  ScreenRect drawn;
  bool bleeds = false;  // stretched over the whole canvas: drawn to the screen's edges
};

// The frame a UI root lays out in.
UiFrame rootFrame(const UiCanvas& canvas);
// The frame of `id` inside its parent's frame; `parent` unchanged for an object without a
// kv::UiRect (it lays nothing out of its own).
UiFrame frameOf(World& world, kv::ObjectId id, const UiFrame& parent, const UiCanvas& canvas);

// The rectangle of a UI object as shown, or an empty one (w = 0) when it has no kv::UiRect.
ScreenRect uiRectOf(World& world, kv::ObjectId id, const UiCanvas& canvas);
ScreenRect uiRectOf(World& world, kv::ObjectId id, float canvasWidth);  // no insets

}  // namespace engine::bridge
