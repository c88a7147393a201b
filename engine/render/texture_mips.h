// Mipmap levels made on the CPU. Software GL drivers take hundreds of milliseconds to
// generate them for the UI's atlases at start-up; a box filter here takes a few.
#pragma once
#include <cstdint>
#include <vector>

namespace engine::render {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * channels bytes, rows packed
};

// Levels 1.. of an image of `channels` bytes per pixel (level 0 is the image itself): each
// half the size of the one before (never below 1), down to 1x1. Each pixel is the rounded
// mean of the 2x2 block it covers; an odd last row or column is folded into its neighbour.
std::vector<MipLevel> mipChain(const std::uint8_t* pixels, int width, int height, int channels);

}  // namespace engine::render
