// The UI's built-in pictures, painted at start-up into one atlas. A UI image names one
// ("coin", "star", "lock", ...); the image's colour tints it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::render {

struct PictureSlot {
  std::string_view name;
  float u0, v0, u1, v1;  // atlas coordinates, v0 at the picture's bottom
};

struct PictureAtlas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // premultiplied, row 0 first in GL order
  std::vector<PictureSlot> slots;

  const PictureSlot* find(std::string_view name) const;
};

// Every picture's name, in atlas order.
std::vector<std::string_view> pictureNames();

PictureAtlas paintPictures(int cellSize = 128);

}  // namespace engine::render
