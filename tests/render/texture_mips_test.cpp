// The UI atlases' mipmap levels, made on the CPU: sizes down to 1x1, and each pixel the mean
// of what it covers, so small text and icons fade evenly instead of sparkling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <numeric>
#include <vector>

#include "engine/render/texture_mips.h"

namespace {

using engine::render::mipChain;
using engine::render::MipLevel;

struct SizeCase {
  int width, height;
  std::vector<std::pair<int, int>> levels;
};

TEST(TextureMips, EveryLevelHalvesDownToOnePixel) {
  const SizeCase cases[] = {
      {2048, 1024, {{1024, 512}, {512, 256}, {256, 128}, {128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {1, 7, {{1, 3}, {1, 1}}},
      {1, 1, {}},
  };
  for (const SizeCase& c : cases) {
    const std::vector<std::uint8_t> image(static_cast<std::size_t>(c.width) * c.height * 2, 7);
    const std::vector<MipLevel> mips = mipChain(image.data(), c.width, c.height, 2);
    ASSERT_EQ(mips.size(), c.levels.size()) << c.width << "x" << c.height;
    for (std::size_t i = 0; i < mips.size(); ++i) {
      EXPECT_EQ(mips[i].width, c.levels[i].first) << c.width << "x" << c.height << " level " << i + 1;
      EXPECT_EQ(mips[i].height, c.levels[i].second) << c.width << "x" << c.height << " level " << i + 1;
      ASSERT_EQ(mips[i].pixels.size(), static_cast<std::size_t>(mips[i].width) * mips[i].height * 2);
      for (std::uint8_t v : mips[i].pixels) ASSERT_EQ(v, 7) << "a flat image stays flat";
    }
  }
}

TEST(TextureMips, PixelsAreTheRoundedMeanOfWhatTheyCover) {
  // 2x2, two channels: channel 0 means 0,0,0,255 -> 64 (63.75 rounded), channel 1 stays 200
  const std::uint8_t square[] = {0, 200, 0, 200, 0, 200, 255, 200};
  std::vector<MipLevel> mips = mipChain(square, 2, 2, 2);
  ASSERT_EQ(mips.size(), 1u);
  EXPECT_EQ(mips[0].pixels, (std::vector<std::uint8_t>{64, 200}));

  // an odd width: the last output pixel takes the third column too, so nothing is dropped
  const std::uint8_t row[] = {0, 0, 255};
  mips = mipChain(row, 3, 1, 1);
  ASSERT_EQ(mips.size(), 1u);
  EXPECT_EQ(mips[0].pixels, (std::vector<std::uint8_t>{85}));

  // the coarsest level of a bigger image is its mean
  std::vector<std::uint8_t> ramp(16 * 8);
  std::iota(ramp.begin(), ramp.end(), 0);  // 0..127, mean 63.5
  mips = mipChain(ramp.data(), 16, 8, 1);
  ASSERT_FALSE(mips.empty());
  EXPECT_NEAR(mips.back().pixels[0], 63.5, 1.0);
}

// Every output pixel against the mean of its block, on a noisy image of even and odd sizes:
// each takes two rows and two columns, and an odd last row or column folds into the block
// before it.
TEST(TextureMips, EveryPixelOfANoisyImageIsItsBlocksMean) {
  const std::pair<int, int> sizes[] = {{8, 6}, {7, 6}, {6, 5}, {5, 7}, {3, 3}, {2, 9}, {9, 1}};
  for (const auto& [w, h] : sizes) {
    for (const int channels : {1, 4}) {
      std::vector<std::uint8_t> image(static_cast<std::size_t>(w) * h * channels);
      std::uint32_t seed = 12345;
      for (std::uint8_t& v : image) v = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
      const std::vector<MipLevel> mips = mipChain(image.data(), w, h, channels);
      ASSERT_FALSE(mips.empty());
      const MipLevel& m = mips[0];
      auto span = [](int i, int outSize, int inSize) {
        const int first = std::min(i * 2, inSize - 1);
        return std::pair{first, i == outSize - 1 ? inSize - 1 : first + 1};
      };
      for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
          for (int c = 0; c < channels; ++c) {
            const auto [y0, y1] = span(y, m.height, h);
            const auto [x0, x1] = span(x, m.width, w);
            unsigned sum = 0, n = 0;
            for (int sy = y0; sy <= y1; ++sy)
              for (int sx = x0; sx <= x1; ++sx, ++n) sum += image[(static_cast<std::size_t>(sy) * w + sx) * channels + c];
            ASSERT_EQ(m.pixels[(static_cast<std::size_t>(y) * m.width + x) * channels + c], (sum + n / 2) / n)
                << w << "x" << h << "x" << channels << " at " << x << "," << y;
          }
    }
  }
}

TEST(TextureMips, NothingToShrinkGivesNoLevels) {
  const std::uint8_t one = 9;
  EXPECT_TRUE(mipChain(nullptr, 4, 4, 1).empty());
  EXPECT_TRUE(mipChain(&one, 0, 4, 1).empty());
  EXPECT_TRUE(mipChain(&one, 4, -1, 1).empty());
}

}  // namespace
