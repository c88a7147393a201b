// The UI's built-in pictures, painted at start-up into one atlas. A UI image names one
// ("coin", "star", "lock", ...); the image's colour tints it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/log_sink.h"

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

// The pictures as painted when the game was built, kept in a file (the browser's start has one
// thread, and painting them there is a large part of it). keepPictures writes `atlas` there:
// empty, or the failure. readPictures gives the atlas back only when the file holds exactly
// what paintPictures(cellSize) paints the places for: the same names in the same order, the
// same size, whole; else none, and the pictures are painted (a file that cannot be read says
// so in the log). The key knows the pictures' names and places, not how each is drawn: the
// file is made by the same build as the code that reads it.
std::string keepPictures(const PictureAtlas& atlas, const std::string& file, int cellSize = 128);
std::optional<PictureAtlas> readPictures(const std::string& file, const LogSink& log, int cellSize = 128);

}  // namespace engine::render
