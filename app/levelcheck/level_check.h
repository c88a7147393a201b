// The level check: every level of a folder read, its scene contract kept, and a route proven
// that wins it with all its coins, for each blade speed the level may run at.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/levelcheck/hazard_motion.h"
#include "app/levelcheck/route_planner.h"
#include "app/levelcheck/scene_contract.h"
#include "content/level_format/level_data.h"

namespace levelcheck {

// The blade speeds a level can meet: 20 after its blades begin, 50 after a coin begins and
// after every slow-down. Whichever rotating object begins last sets the speed, and the order
// among objects beginning in one frame is the engine's, so both are proven.
inline constexpr float kSlowBladeSpeed = 20.0f;
inline constexpr float kBriskBladeSpeed = 50.0f;
// The level counts its coins this long after it comes up, and a coin is taken within this
// distance of the character's capsule.
inline constexpr float kCoinCountDelay = 1.0f;
inline constexpr float kCoinPickupRadius = 0.6f;

struct CheckOptions {
  MotionSettings motion;  // its bladeSpeed is replaced by each of `bladeSpeeds`
  std::vector<float> bladeSpeeds{kSlowBladeSpeed, kBriskBladeSpeed};
  float legSeconds = 300.0f;  // longest walk searched between two coins
};

// The proven route of a level at one blade speed.
struct RouteReport {
  float bladeSpeed = 0;  // 0 when the level has no blades
  PlannedRoute route;
};

struct LevelReport {
  std::string file;
  int number = 0;
  std::string name;
  content::GridShape grid;
  std::vector<std::string> rows;  // the grid as read
  int coins = 0;
  // The speed the level's own objects leave the blades at, when they begin in reading order:
  // 20 if a blade is the last rotating object, 50 if a coin is; 0 without blades.
  float bladeSpeedAtStart = 0;
  std::vector<std::string> hazardNames;  // TimedHazard names, by index
  std::vector<RouteReport> routes;
  std::vector<Problem> problems;
  bool passed() const { return problems.empty(); }
};

struct CheckReport {
  std::vector<LevelReport> levels;
  std::vector<Problem> problems;  // of the folder and across levels; the levels keep their own
  bool passed() const;
};

// A level file's text read for the check.
std::variant<LevelSource, content::ParseError> readLevelSource(std::string_view text, std::string_view fileName,
                                                               std::optional<int> expectedNumber = std::nullopt);

LevelReport checkLevel(const LevelSource& source, const CheckOptions& options);
CheckReport checkLevels(const std::vector<LevelSource>& levels, const CheckOptions& options);
// Every level_NN.txt of a folder, as the game loads them: a missing or refused file fails.
CheckReport checkDirectory(const std::filesystem::path& directory, const CheckOptions& options);

}  // namespace levelcheck
