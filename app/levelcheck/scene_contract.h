// What the game expects of the objects a level file makes, checked on the level data: tags
// the contact rules and power-ups know, a start and a goal, coins for three stars, and object
// names that stay apart from each other and from the preferences keys they share a store with.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_format/level_data.h"

namespace levelcheck {

// One thing wrong, at a line and column of a level file (both 0 for the file as a whole).
struct Problem {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
};

// "file:line:column: message", or "file: message" without a place.
std::string describe(const Problem& problem);

// A level together with where its grid rows sit in the file, so that a cell can be named by
// line and column.
struct LevelSource {
  content::LevelData level;
  int firstRowLine = 0;  // line of the grid's row 0, counted from 1; 0 when not known
};

// The line of the first grid row in a level file's text, or 0 when the text has no grid.
int firstRowLine(std::string_view text);

Problem problemAt(const LevelSource& source, content::Cell cell, std::string message);

// The tags the game tells level objects apart by.
std::span<const std::string_view> knownTags();

// True for every key the game stores, "Is<N>SkinSold" for any N included.
bool isPreferencesKey(std::string_view name);

// The rules one level must keep on its own.
std::vector<Problem> checkSceneContract(const LevelSource& source);

// Object names are looked up in the store when a level starts, so two objects of any two
// levels must never share a name, and no name may be a key.
std::vector<Problem> checkNames(const std::vector<LevelSource>& levels);

}  // namespace levelcheck
