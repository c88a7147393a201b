// A frame of the window read back as RGBA bytes, and the few measures the window's tests
// judge it by: luminance over a rectangle, a spot around a point, how two frames differ.
#pragma once
#include <cstdint>
#include <vector>

namespace desktop_test {

// Window pixels: x right, y down from the top row, as the frame is read back.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;

  float luminance(int x, int y) const;  // 0..255; a point off the picture reads 0
  float meanLuminance(PixelRect r) const;
  float meanLuminance() const { return meanLuminance({0, 0, width, height}); }
  // Mean luminance of the square of side 2*half+1 around (x, y).
  float spot(float x, float y, int half) const;
  // Mean luminance of the pixels of `area` whose distance from (x, y) lies in [from, to).
  float meanLuminanceAround(PixelRect area, float x, float y, float from, float to) const;
  // Spread of the luminance over a rectangle (the whole picture by default): 0 for one flat colour.
  float luminanceDeviation(PixelRect r) const;
  float luminanceDeviation() const { return luminanceDeviation({0, 0, width, height}); }

  // How much the colour changes along each row of a rectangle, on average (RGB standard
  // deviation per row): near 0 for a flat or top-to-bottom shaded face, more with a picture on it.
  float detailAlongRows(PixelRect r) const;

  struct Spot {
    int x = 0, y = 0;
    float luminance = 0;
  };
  // The brightest square of side 2*half+1 in `area`, looked for on a grid of `half` pixels.
  Spot brightestSpot(PixelRect area, int half) const;
};

// Mean absolute difference of the colour channels over a rectangle of two same-sized pictures.
float meanDifference(const Picture& a, const Picture& b, PixelRect r);

}  // namespace desktop_test
