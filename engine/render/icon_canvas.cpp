/*
 * Measures distances to polygons, stars and arcs, and keeps the float pixels that shapes are
 * painted into. The fill and glow templates in the header ask at() for a pixel's place in the
 * picture, turn the shape's distance there into a coverage and hand it to blend(), so later shapes
 * lie over earlier ones. The pixels stay premultiplied floats until copyTo() rounds them to bytes,
 * which keeps rounding errors from adding up over many layers.
 */
#include "engine/render/icon_canvas.h"

#include <algorithm>
#include <cstddef>

namespace engine::render {

namespace sdf {

// Takes the distance to the nearest edge and finds the sign by counting crossings, so the winding
// direction doesn't matter. Starting j at the last point includes the closing edge. With no points
// the result is 1e9, which is outside everywhere.
float polygon(Point p, const Point* v, int n) {
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = p.x - v[i].x, wy = p.y - v[i].y;
    const float len2 = ex * ex + ey * ey;
    // h is how far along the edge the nearest point lies, clamped to its ends. Two equal points in
    // a row give a zero length, and h = 0 then avoids the division.
    const float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
    // Counts edges crossed by a ray from p towards +x; an odd count means inside. Comparing with >
    // on both ends counts a shared corner once and skips level edges, whose height would be a zero
    // divisor. In the unit square, (0.5, 0.5) crosses just the right edge, so the result is -0.5.
    if (((v[i].y > p.y) != (v[j].y > p.y)) && (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
      inside = !inside;
    }
  }
  return inside ? -d : d;
}

float star(Point p, Point c, float outer, float inner, int points) {
  Point v[32];
  // Capped at 16 tips, as each takes two of the 32 points in v.
  const int n = std::min(points, 16) * 2;
  for (int i = 0; i < n; ++i) {
    // Starts at a quarter turn, straight up, and steps half a tip at a time. Five tips give 90
    // degrees outer, 126 inner, 162 outer and so on.
    const float a = 1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(n / 2);
    const float r = (i % 2 == 0) ? outer : inner;
    v[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  return polygon(p, v, n);
}

float arc(Point p, Point c, float r, float halfWidth, float a0, float a1) {
  const float a = std::atan2(p.y - c.y, p.x - c.x);
  float t = a;
  while (t < a0) t += 6.2831853f;
  if (t <= a1) return ring(p, c, r, halfWidth);
  // Outside the sweep: distance to the nearer end cap.
  const Point e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
  const Point e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
  return std::min(circle(p, e0, halfWidth), circle(p, e1, halfWidth));
}

}  // namespace sdf

// The picture is 2 units wide, so a pixel is 2 / size of them; size must be positive. The canvas
// starts fully transparent.
IconCanvas::IconCanvas(int size) : size_(size), pixel_(2.0f / static_cast<float>(size)) {
  rgba_.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0.0f);
}

// Samples pixel centres and turns y over, as row 0 is the top. With size 4, pixel (0, 0) is at
// (-0.75, 0.75).
Point IconCanvas::at(int x, int y) const {
  return {-1.0f + (static_cast<float>(x) + 0.5f) * pixel_, 1.0f - (static_cast<float>(y) + 0.5f) * pixel_};
}

// Source-over blending: `c` has straight alpha and is multiplied here, while the stored pixel is
// already premultiplied. White at half coverage over a clear pixel gives 0.5 in all four channels,
// and a second time 0.75. x and y aren't checked against the canvas.
void IconCanvas::blend(int x, int y, kv::Colour c, float coverage) {
  float* d = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4];
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

// `stride` counts bytes and should be at least size * 4, or rows overwrite each other; bytes
// between rows are left alone. Adding 0.5 rounds to nearest, so 0.5 becomes 128.
void IconCanvas::copyTo(std::uint8_t* out, int stride) const {
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_ * 4; ++x) {
      const float v = rgba_[static_cast<size_t>(y) * static_cast<size_t>(size_) * 4 + static_cast<size_t>(x)];
      out[static_cast<ptrdiff_t>(y) * stride + x] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
}

}  // namespace engine::render
