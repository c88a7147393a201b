// A small CPU painter for the UI's built-in pictures: shapes given as signed distance
// functions, painted over each other with anti-aliased edges, in picture units where the
// picture spans -1..1 on both axes, y up.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace engine::render {

struct Point {
  float x = 0, y = 0;
};

// Signed distances in picture units: negative inside.
namespace sdf {
inline float circle(Point p, Point c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }
inline float box(Point p, Point c, float hw, float hh, float radius = 0) {
  const float qx = std::fabs(p.x - c.x) - hw + radius, qy = std::fabs(p.y - c.y) - hh + radius;
  return std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
}
inline float segment(Point p, Point a, Point b, float halfWidth) {
  const float bax = b.x - a.x, bay = b.y - a.y, pax = p.x - a.x, pay = p.y - a.y;
  const float len2 = bax * bax + bay * bay;
  const float h = len2 > 0 ? std::fmin(std::fmax((pax * bax + pay * bay) / len2, 0.0f), 1.0f) : 0.0f;
  return std::hypot(pax - bax * h, pay - bay * h) - halfWidth;
}
inline float ring(Point p, Point c, float r, float halfWidth) { return std::fabs(circle(p, c, r)) - halfWidth; }
// A convex or concave polygon, points in order.
float polygon(Point p, const Point* points, int count);
// A regular star with `points` tips, the first pointing up.
float star(Point p, Point c, float outer, float inner, int points);
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
float arc(Point p, Point c, float r, float halfWidth, float a0, float a1);
inline float unite(float a, float b) { return std::fmin(a, b); }
inline float subtract(float a, float b) { return std::fmax(a, -b); }
inline float intersect(float a, float b) { return std::fmax(a, b); }
}  // namespace sdf

class IconCanvas {
 public:
  explicit IconCanvas(int size);

  // Paints where `distance` < 0 with `colour`, fading to `bottom` from the picture's top to
  // its bottom when given.
  template <class Shape>
  void fill(Shape distance, kv::Colour colour) {
    fill(distance, colour, colour);
  }
  template <class Shape>
  void fill(Shape distance, kv::Colour top, kv::Colour bottom) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const Point p = at(x, y);
        const float coverage = std::fmin(std::fmax(0.5f - distance(p) / pixel_, 0.0f), 1.0f);
        if (coverage <= 0) continue;
        const float t = (1 - p.y) * 0.5f;
        const kv::Colour c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                           top.a + (bottom.a - top.a) * t};
        blend(x, y, c, coverage);
      }
    }
  }
  // A soft glow or shadow: full `colour` inside, fading over `reach` picture units outside.
  template <class Shape>
  void glow(Shape distance, kv::Colour colour, float reach) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const float d = distance(at(x, y));
        const float k = std::fmin(std::fmax(1.0f - d / reach, 0.0f), 1.0f);
        if (k > 0) blend(x, y, colour, k * k);
      }
    }
  }

  // Premultiplied RGBA bytes, top row first.
  void copyTo(std::uint8_t* rgba, int strideBytes) const;
  int size() const { return size_; }

 private:
  Point at(int x, int y) const;
  void blend(int x, int y, kv::Colour c, float coverage);
  int size_;
  float pixel_;
  std::vector<float> rgba_;  // premultiplied
};

}  // namespace engine::render
