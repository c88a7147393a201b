/*
 * Reduces a frame's RGBA bytes to single numbers that tests can compare with thresholds.
 * Rectangles are first cut to the picture, so pixels beyond its edge neither get read nor pull a
 * mean down, and an area with nothing left measures 0. The luminance measures all build on the
 * per-pixel weighting, while the row detail and the frame difference work on raw red, green and
 * blue. Nothing here changes a picture.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace desktop_test {

namespace {
// A rectangle at x -10 of width 30 becomes x 0, width 20; one wholly outside gets a width or
// height of 0, which callers must test before dividing.
PixelRect clipped(const Picture& p, PixelRect r) {
  const int x0 = std::clamp(r.x, 0, p.width), y0 = std::clamp(r.y, 0, p.height);
  const int x1 = std::clamp(r.x + r.w, 0, p.width), y1 = std::clamp(r.y + r.h, 0, p.height);
  return {x0, y0, x1 - x0, y1 - y0};
}
// No bounds check: x and y must already be inside the picture. In a picture 10 wide, (3, 2) gives
// (2 * 10 + 3) * 4 = 92.
std::size_t offset(const Picture& p, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
}
}  // namespace

float Picture::luminance(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* c = &rgba[offset(*this, x, y)];
  // The weights add up to 1, so white stays at 255.
  return 0.2126f * static_cast<float>(c[0]) + 0.7152f * static_cast<float>(c[1]) + 0.0722f * static_cast<float>(c[2]);
}

float Picture::meanLuminance(PixelRect r) const {
  r = clipped(*this, r);
  if (r.w <= 0 || r.h <= 0) return 0;
  double sum = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) sum += luminance(x, y);
  return static_cast<float>(sum / (static_cast<double>(r.w) * r.h));
}

float Picture::spot(float x, float y, int half) const {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  return meanLuminance({cx - half, cy - half, 2 * half + 1, 2 * half + 1});
}

float Picture::meanLuminanceAround(PixelRect area, float x, float y, float from, float to) const {
  area = clipped(*this, area);
  double sum = 0;
  long long n = 0;
  for (int py = area.y; py < area.y + area.h; ++py)
    for (int px = area.x; px < area.x + area.w; ++px) {
      const float d = std::hypot(static_cast<float>(px) - x, static_cast<float>(py) - y);
      if (d < from || d >= to) continue;
      sum += luminance(px, py);
      ++n;
    }
  return n > 0 ? static_cast<float>(sum / static_cast<double>(n)) : 0;
}

float Picture::luminanceDeviation(PixelRect r) const {
  r = clipped(*this, r);
  if (r.w <= 0 || r.h <= 0) return 0;
  const float mean = meanLuminance(r);
  double sum = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const double d = luminance(x, y) - mean;
      sum += d * d;
    }
  return static_cast<float>(std::sqrt(sum / (static_cast<double>(r.w) * r.h)));
}

float Picture::detailAlongRows(PixelRect r) const {
  r = clipped(*this, r);
  if (r.w <= 0 || r.h <= 0) return 0;
  double total = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Each row is compared with its own mean, per channel, so shading from top to bottom and a
    // flat but strong colour both add nothing.
    double mean[3] = {};
    for (int x = r.x; x < r.x + r.w; ++x)
      for (int c = 0; c < 3; ++c) mean[c] += rgba[offset(*this, x, y) + static_cast<std::size_t>(c)];
    double spread = 0;
    for (int x = r.x; x < r.x + r.w; ++x)
      for (int c = 0; c < 3; ++c) {
        const double d = rgba[offset(*this, x, y) + static_cast<std::size_t>(c)] - mean[c] / r.w;
        spread += d * d;
      }
    total += std::sqrt(spread / (3.0 * r.w));
  }
  return static_cast<float>(total / r.h);
}

Picture::Spot Picture::brightestSpot(PixelRect area, int half) const {
  area = clipped(*this, area);
  Spot best;
  // Centres keep `half` pixels from the border so that whole squares fit: width 100 with half 10
  // tries 10 to 80. An area no wider or higher than 2 * half yields the default Spot, as does an
  // all-black one. `half` must be above 0 or the loops never advance.
  for (int y = area.y + half; y < area.y + area.h - half; y += half)
    for (int x = area.x + half; x < area.x + area.w - half; x += half)
      if (const float l = spot(static_cast<float>(x), static_cast<float>(y), half); l > best.luminance) best = {x, y, l};
  return best;
}

float meanDifference(const Picture& a, const Picture& b, PixelRect r) {
  // 255 is the largest difference the channels can give.
  if (a.width != b.width || a.height != b.height) return 255;
  r = clipped(a, r);
  if (r.w <= 0 || r.h <= 0) return 0;
  long long sum = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(int{a.rgba[offset(a, x, y) + static_cast<std::size_t>(c)]} -
                        int{b.rgba[offset(b, x, y) + static_cast<std::size_t>(c)]});
  return static_cast<float>(static_cast<double>(sum) / (3.0 * r.w * r.h));
}

}  // namespace desktop_test
