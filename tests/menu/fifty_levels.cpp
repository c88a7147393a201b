/*
 * Writes fifty tiny level files into a temporary folder named after the process id and makes it
 * the level folder until the object is destroyed.
 */
#include "fifty_levels.h"

#include <unistd.h>
#include <fstream>
#include <system_error>

#include "content/scene/scene0.h"

namespace menutest {

FiftyLevels::FiftyLevels()
    : folder_(std::filesystem::temp_directory_path() / ("karvelo-menu-levels-" + std::to_string(::getpid()))),
      previous_(content::levelFolder()) {
  std::filesystem::create_directories(folder_);
  for (int n = 0; n < 50; ++n) {
    const std::string digits = (n < 10 ? "0" : "") + std::to_string(n);
    std::ofstream(folder_ / ("level_" + digits + ".txt"))
        << "name: Corridor " << n << "\nnumber: " << n << "\ncell: 2\ngrid:\n#####\n#S.G#\n#####\n";
  }
  content::setLevelFolder(folder_.string());
}

FiftyLevels::~FiftyLevels() {
  // The earlier folder is restored before this one is deleted; the error code keeps remove_all
  // from throwing here.
  content::setLevelFolder(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace menutest
