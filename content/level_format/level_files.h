// Level files on disk: content/levels/level_00.txt, level_01.txt, ... in level order.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "content/level_format/level_data.h"

namespace content {

// The level number a file name stands for: "level_07.txt" is 7 (one to three digits).
std::optional<int> levelNumberOfFileName(std::string_view fileName);

// Reads and parses one file. A file named like a level file must carry that number in its
// header. A file that is missing, unreadable or too big is a ParseError with line 0.
LevelParse loadLevelFile(const std::filesystem::path& path);

struct LevelDirectory {
  // Entry N is level N, from 0 to the highest numbered file. A level whose file is missing,
  // doubled or refused is a ParseError in its own entry, so later levels keep their numbers
  // and the game leaves only that level empty.
  std::vector<LevelParse> levels;
  // Faults of the folder itself: unreadable, or a level file numbered beyond 999.
  std::vector<ParseError> problems;
};

// Every level_NN.txt of a folder; other files are left alone.
LevelDirectory loadLevelDirectory(const std::filesystem::path& directory);

}  // namespace content
