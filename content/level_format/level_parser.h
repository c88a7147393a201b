// Reads the text of one level file (format: content/levels/README.md).
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "content/level_format/level_data.h"

namespace content {

inline constexpr int kMaxGridSide = 200;
// Far above any real level (a full 200 x 200 grid is about 40 KB); keeps a stray file from
// being read into memory whole.
inline constexpr std::size_t kMaxLevelFileBytes = 256 * 1024;

// The level, or the first thing in reading order that the format does not allow. Never
// throws; its work grows with the length of the text, whatever the text holds. When
// `expectedNumber` is given, the header's level number must equal it.
LevelParse parseLevel(std::string_view text, std::string_view fileName, std::optional<int> expectedNumber = std::nullopt);

}  // namespace content
