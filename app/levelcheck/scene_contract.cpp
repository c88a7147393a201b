/*
 * Checks level data against what the game expects and returns the findings as Problem values with
 * a place in the level file. checkSceneContract looks at one level alone, while checkNames
 * compares object names across all levels given and against the preferences keys. Both collect
 * problems instead of stopping at the first. problemAt turns a grid cell into a line and column,
 * for which it needs the row offset that firstRowLine finds in the file's text.
 */
#include "app/levelcheck/scene_contract.h"

#include <algorithm>
#include <array>
#include <map>

#include "content/level_format/level_symbols.h"
#include "flow/Keys.h"

namespace levelcheck {

namespace {

constexpr int kCoinsForThreeStars = 3;

// Tags are compared exactly, so TNT and tnt are separate entries. The size must match the list,
// since a larger one would fill up with empty tags.
constexpr std::array<std::string_view, 13> kKnownTags = {"wall", "spike", "coin",   "CoinFirsts", "CoinTuto", "Light", "TNT",
                                                         "tnt",  "win",   "Bakara", "spiky",      "rb",       "rb1"};

// Every fixed key of the save; the skin keys follow a pattern of their own.
constexpr std::array kFixedKeys = {keys::Restart.name,
                                   keys::MenuReturn.name,
                                   keys::SkipMenu.name,
                                   keys::LoadScene.name,
                                   keys::levelSelector.name,
                                   keys::highlevel.name,
                                   keys::Coin.name,
                                   keys::CollectedCoins.name,
                                   keys::HasCoins.name,
                                   keys::totalcoins.name,
                                   keys::StarsCollected.name,
                                   keys::HasStars.name,
                                   keys::DestroyCoin.name,
                                   keys::visibilityTimes.name,
                                   keys::EagleVisionTimes.name,
                                   keys::SlowDownTimes.name,
                                   keys::AntiWallTimes.name,
                                   keys::AntiObstaclesTimes.name,
                                   keys::visibilityDuration.name,
                                   keys::EagleVisionDuration.name,
                                   keys::SlowDownDuration.name,
                                   keys::antiWallDuration.name,
                                   keys::AntiObstaclesDuration.name,
                                   keys::visibilityUpgradeCoins.name,
                                   keys::EagleVisionUpgradeCoins.name,
                                   keys::slowDownUpgradeCoins.name,
                                   keys::antiwallupgradeCoins.name,
                                   keys::antiobstacleUpgradeCoins.name,
                                   keys::UpgradeVisibilityTimes.name,
                                   keys::UpgradeEagleVisionTimes.name,
                                   keys::UpgradeSlowDownTimes.name,
                                   keys::UpgradeAntiWallTimes.name,
                                   keys::UpgradeAntiObstacleTimes.name,
                                   keys::isEquipped.name,
                                   keys::doneFirstChallenge.name,
                                   keys::doneSecondChallenge.name,
                                   keys::doneLastChallenge.name,
                                   keys::LastTimeClicked.name,
                                   keys::LastTimeMoreClicked.name,
                                   keys::music.name,
                                   keys::SFX.name,
                                   keys::AdsRemoved.name};

bool isSkinKey(std::string_view name) {
  // keys::skinSold(n) is "Is" + n + "SkinSold"; any number is taken, not only the skins sold today.
  const std::string sample = keys::skinSold(0);
  // Prefix and suffix are cut from a real key with a one-digit number: two characters before the
  // digit, the rest after it. Both views point into `sample`, which therefore has to be a named
  // string that outlives them.
  const std::string_view prefix = std::string_view(sample).substr(0, 2);
  const std::string_view suffix = std::string_view(sample).substr(3);
  // The name must be longer than both parts together, or IsSkinSold with no number would pass, as
  // all_of is true for an empty range. Is12SkinSold has 12 characters against 2 + 8, which leaves
  // "12" to be checked.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty line counts as blank, but a line with a tab in it does not.
bool isBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

}  // namespace

// The column is not looked at when there is no line.
std::string describe(const Problem& problem) {
  if (problem.line <= 0) return problem.file + ": " + problem.message;
  return problem.file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " + problem.message;
}

// Blank lines after the header are counted but passed over. For the lines "name: x", "grid:", ""
// and "###" the result is 4. The header must stand at the very start of its line.
int firstRowLine(std::string_view text) {
  int number = 0;
  bool inGrid = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Without this, a file with Windows line ends would have "\r" after "grid:" and the header
    // would not be recognised.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After a last line without a line break this goes past the end of the text, which ends the
    // loop.
    at = end + 1;
    ++number;
    if (inGrid) {
      if (!isBlankLine(line)) return number;
      continue;
    }
    if (line.starts_with("grid:")) {
      const std::string_view rest = line.substr(5);
      // A header with anything but spaces and tabs behind it does not open the grid, and the
      // search goes on.
      inGrid = std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '\t'; });
    }
  }
  return 0;
}

Problem problemAt(const LevelSource& source, content::Cell cell, std::string message) {
  if (source.firstRowLine <= 0) return {source.level.fileName, 0, 0, std::move(message)};
  return {source.level.fileName, source.firstRowLine + cell.row, cell.column + 1, std::move(message)};
}

std::span<const std::string_view> knownTags() { return kKnownTags; }

bool isPreferencesKey(std::string_view name) {
  return std::find(kFixedKeys.begin(), kFixedKeys.end(), name) != kFixedKeys.end() || isSkinKey(name);
}

std::vector<Problem> checkSceneContract(const LevelSource& source) {
  const content::LevelData& level = source.level;
  std::vector<Problem> problems;
  auto known = [](std::string_view tag) { return std::find(kKnownTags.begin(), kKnownTags.end(), tag) != kKnownTags.end(); };
  // The loop below looks up the tags of entities only, so the wall tag needs a check of its own.
  if (!known(content::kWallTag)) problems.push_back({level.fileName, 0, 0, "the wall tag is not one the game knows"});

  int coins = 0, tutorialCoins = 0;
  for (const content::LevelEntity& e : level.entities) {
    const std::string_view tag = content::tagFor(e.kind);
    if (tag.empty() || !known(tag)) {
      problems.push_back(problemAt(source, e.cell,
                                   "object " + e.name + " has the tag '" + std::string(tag) + "', which the game does not know"));
    }
    using content::EntityKind;
    if (e.kind == EntityKind::Coin || e.kind == EntityKind::OneTimeCoin || e.kind == EntityKind::TutorialCoin) ++coins;
    // A tutorial coin is in both counts, so it helps towards the three stars too.
    if (e.kind == EntityKind::TutorialCoin) ++tutorialCoins;
    if (e.kind == EntityKind::AnimatedHazard) {
      // Only the cells to the left and right in the same row matter. A hazard in column 5 is
      // checked against columns 4 and 6, and walls on both sides give two problems.
      for (int side : {-1, 1}) {
        const content::Cell beside{e.cell.column + side, e.cell.row};
        if (level.terrainAt(beside) == content::Terrain::Wall) {
          problems.push_back(
              problemAt(source, e.cell,
                        "animated hazard " + e.name + " swings into the wall at column " + std::to_string(beside.column + 1)));
        }
      }
    }
  }
  if (coins < kCoinsForThreeStars) {
    // Row -1 places the problem on the line just above the first grid row, as no single cell is to
    // blame. That line exists, because the grid header comes before the rows.
    problems.push_back(
        problemAt(source, {0, -1},
                  "only " + std::to_string(coins) + " coins; three stars need at least " + std::to_string(kCoinsForThreeStars)));
  }
  if (level.number == 0 && tutorialCoins == 0) {
    problems.push_back(problemAt(source, {0, -1}, "the tutorial level has no tutorial coin 't'"));
  }
  return problems;
}

// Names are compared within a level as well as between levels. The result depends on the order of
// `levels`, as the earlier object counts as the first.
std::vector<Problem> checkNames(const std::vector<LevelSource>& levels) {
  std::vector<Problem> problems;
  struct Place {
    // Points into the caller's vector, which stays unchanged for the whole call.
    const LevelSource* source;
    content::Cell cell;
  };
  std::map<std::string, Place, std::less<>> first;
  for (const LevelSource& source : levels) {
    for (const content::LevelEntity& e : source.level.entities) {
      // This does not skip the check for doubles, so one name can give both problems.
      if (isPreferencesKey(e.name)) {
        problems.push_back(problemAt(source, e.cell, "object name '" + e.name + "' is a preferences key"));
      }
      // try_emplace leaves an existing entry alone, so later uses are all reported against the
      // first. A name used in three places gives two problems that name the same earlier place.
      const auto [found, added] = first.try_emplace(e.name, Place{&source, e.cell});
      if (!added) {
        // Made only for its file, line and column, hence the empty message.
        const Problem earlier = problemAt(*found->second.source, found->second.cell, "");
        problems.push_back(problemAt(source, e.cell,
                                     "object name '" + e.name + "' is used twice; the first is at " + earlier.file + ":" +
                                         std::to_string(earlier.line) + ":" + std::to_string(earlier.column)));
      }
    }
  }
  return problems;
}

}  // namespace levelcheck
