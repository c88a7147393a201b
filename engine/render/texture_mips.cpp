/*
 * Builds a chain of shrinking images by averaging blocks of the previous level's pixels, not of
 * the original's, until a single pixel is left.
 */
#include "engine/render/texture_mips.h"

#include <algorithm>
#include <cstddef>

namespace engine::render {

namespace {

// Sizes round down and the last row or column takes what is left over: with h = 5, row 0 averages
// source rows 0 and 1, and row 1 averages rows 2 to 4. A side of 1 stays 1.
MipLevel halve(const std::uint8_t* src, int w, int h, int channels) {
  MipLevel out;
  out.width = std::max(1, w / 2);
  out.height = std::max(1, h / 2);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * channels);
  for (int y = 0; y < out.height; ++y) {
    // the rows this one covers: two, or three where an odd last row folds in
    const int y0 = std::min(y * 2, h - 1);
    const int y1 = (y == out.height - 1) ? h - 1 : y0 + 1;
    std::uint8_t* to = out.pixels.data() + static_cast<std::size_t>(y) * out.width * channels;
    const std::uint8_t* row0 = src + static_cast<std::size_t>(y0) * w * channels;
    const std::uint8_t* row1 = src + static_cast<std::size_t>(y1) * w * channels;
    int x = 0;
    // Both loops share x: this one stops before a last column that is three wide, and the general
    // one finishes the row. For w = 5 it makes column 0 only; for w = 1 pairs is -1 and it makes
    // none.
    if (y1 == y0 + 1) {
      // the common case, two rows by two columns: a start makes whole chains of these
      for (const int pairs = std::min(out.width, w / 2) - (w % 2 == 1 ? 1 : 0); x < pairs; ++x) {
        const std::uint8_t* a = row0 + static_cast<std::size_t>(x) * 2 * channels;
        const std::uint8_t* b = row1 + static_cast<std::size_t>(x) * 2 * channels;
        for (int c = 0; c < channels; ++c, ++to)
          *to = static_cast<std::uint8_t>((unsigned{a[c]} + a[c + channels] + b[c] + b[c + channels] + 2) / 4);
      }
    }
    for (; x < out.width; ++x) {
      const int x0 = std::min(x * 2, w - 1);
      const int x1 = (x == out.width - 1) ? w - 1 : x0 + 1;
      for (int c = 0; c < channels; ++c) {
        unsigned sum = 0, n = 0;
        for (int sy = y0; sy <= y1; ++sy)
          for (int sx = x0; sx <= x1; ++sx, ++n) sum += src[(static_cast<std::size_t>(sy) * w + sx) * channels + c];
        // Adding n / 2 rounds to the nearest value: a 3x3 block with sum 14 gives (14 + 4) / 9 =
        // 2.
        out.pixels[(static_cast<std::size_t>(y) * out.width + x) * channels + c] = static_cast<std::uint8_t>((sum + n / 2) / n);
      }
    }
  }
  return out;
}

}  // namespace

std::vector<MipLevel> mipChain(const std::uint8_t* pixels, int width, int height, int channels) {
  std::vector<MipLevel> levels;
  if (pixels == nullptr || width <= 0 || height <= 0 || channels <= 0) return levels;
  const std::uint8_t* src = pixels;
  int w = width, h = height;
  while (w > 1 || h > 1) {
    // halve has finished reading src before push_back can move the levels; src then points at the
    // stored pixels. A 5x3 image gives 2x1 and 1x1, and a 1x1 image gives no levels.
    levels.push_back(halve(src, w, h, channels));
    src = levels.back().pixels.data();
    w = levels.back().width;
    h = levels.back().height;
  }
  return levels;
}

}  // namespace engine::render
