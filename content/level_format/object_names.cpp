/*
 * Joins level, word and ordinal into an object name, zero-padding levels 0 to 9: 3 gives "L03", 12
 * "L12".
 */
#include "content/level_format/object_names.h"

namespace content {

std::string objectName(int levelNumber, std::string_view word, int ordinal) {
  std::string name = "L";
  if (levelNumber >= 0 && levelNumber < 10) name += '0';
  name += std::to_string(levelNumber);
  name += '-';
  name += word;
  name += '-';
  name += std::to_string(ordinal);
  return name;
}

}  // namespace content
