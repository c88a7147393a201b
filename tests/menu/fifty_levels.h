// A level folder of 50 small levels, the size the menu's level grid is laid out for, used by
// the scene while the object lives.
#pragma once
#include <filesystem>
#include <string>

namespace menutest {

class FiftyLevels {
 public:
  FiftyLevels();
  ~FiftyLevels();
  FiftyLevels(const FiftyLevels&) = delete;
  FiftyLevels& operator=(const FiftyLevels&) = delete;

 private:
  std::filesystem::path folder_;
  std::string previous_;
};

}  // namespace menutest
