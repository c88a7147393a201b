#include "app/levelcheck/level_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/levelcheck/route_grid.h"
#include "content/level_format/level_files.h"
#include "content/level_format/level_parser.h"

namespace levelcheck {

namespace {

Problem fromParseError(const content::ParseError& e) { return {e.file, e.line, e.column, e.message}; }

std::string speedText(float degreesPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%g deg/s", static_cast<double>(degreesPerSecond));
  return text;
}

float bladeSpeedAtStart(const content::LevelData& level) {
  float speed = 0;
  bool blades = false;
  for (const content::LevelEntity& e : level.entities) {
    if (e.kind == content::EntityKind::Blade) {
      blades = true;
      speed = kSlowBladeSpeed;
    } else if (e.kind == content::EntityKind::Coin) {
      speed = kBriskBladeSpeed;
    }
  }
  return blades ? speed : 0;
}

std::string routeProblem(const LevelReport& report, const RouteReport& r) {
  const RouteFailure& f = r.route.failure;
  const std::string what = f.target == "the goal" ? f.target : "coin " + f.target;
  if (f.kind == RouteFailure::Kind::Unreachable) return what + " cannot be reached from the start";
  std::string hazards;
  for (int h : f.hazards) {
    if (!hazards.empty()) hazards += ", ";
    hazards += report.hazardNames[static_cast<std::size_t>(h)];
  }
  std::string message = "no safe moment on the way to " + what;
  if (!hazards.empty()) message += " past " + hazards;
  if (r.bladeSpeed > 0) message += " with the blades at " + speedText(r.bladeSpeed);
  return message;
}

}  // namespace

bool CheckReport::passed() const {
  if (!problems.empty()) return false;
  for (const LevelReport& l : levels) {
    if (!l.passed()) return false;
  }
  return true;
}

std::variant<LevelSource, content::ParseError> readLevelSource(std::string_view text, std::string_view fileName,
                                                                std::optional<int> expectedNumber) {
  content::LevelParse parsed = content::parseLevel(text, fileName, expectedNumber);
  if (auto* error = std::get_if<content::ParseError>(&parsed)) return std::move(*error);
  return LevelSource{std::move(std::get<content::LevelData>(parsed)), firstRowLine(text)};
}

LevelReport checkLevel(const LevelSource& source, const CheckOptions& options) {
  const content::LevelData& level = source.level;
  LevelReport report;
  report.file = level.fileName;
  report.number = level.number;
  report.name = level.name;
  report.grid = level.grid;
  report.rows = level.rows;
  for (const content::LevelEntity& e : level.entities) report.coins += isCoin(e.kind) ? 1 : 0;
  report.bladeSpeedAtStart = bladeSpeedAtStart(level);
  report.problems = checkSceneContract(source);

  std::vector<float> speeds{0};
  if (report.bladeSpeedAtStart > 0) speeds = options.bladeSpeeds;
  const int tableTicks = static_cast<int>(options.legSeconds / RouteGrid::kTickSeconds) * (report.coins + 1);
  for (float speed : speeds) {
    MotionSettings motion = options.motion;
    if (speed > 0) motion.bladeSpeed = speed;
    RouteGrid grid(level, motion, tableTicks);
    if (report.hazardNames.empty()) {
      for (const TimedHazard& h : grid.hazards()) report.hazardNames.push_back(h.name);
    }
    RouteReport r;
    r.bladeSpeed = speed;
    if (!grid.calm(grid.index(level.start))) {
      r.route.failure = {RouteFailure::Kind::NoTiming, level.start, "the start", {}};
      report.problems.push_back(problemAt(source, level.start, "the start is within reach of a moving hazard; the player stands there while the light is on"));
      report.routes.push_back(std::move(r));
      break;
    }
    r.route = planRoute(level, grid, options.legSeconds);
    const bool unreachable = r.route.failure.kind == RouteFailure::Kind::Unreachable;
    if (!r.route.found) report.problems.push_back(problemAt(source, r.route.failure.at, routeProblem(report, r)));
    report.routes.push_back(std::move(r));
    if (unreachable) break;  // the same at every blade speed
  }
  return report;
}

CheckReport checkLevels(const std::vector<LevelSource>& levels, const CheckOptions& options) {
  CheckReport report;
  for (const LevelSource& source : levels) report.levels.push_back(checkLevel(source, options));
  report.problems = checkNames(levels);
  return report;
}

CheckReport checkDirectory(const std::filesystem::path& directory, const CheckOptions& options) {
  const content::LevelDirectory loaded = content::loadLevelDirectory(directory);
  std::vector<Problem> problems;
  for (const content::ParseError& e : loaded.problems) problems.push_back(fromParseError(e));
  if (loaded.levels.empty() && problems.empty()) problems.push_back({directory.string(), 0, 0, "no level files"});

  std::vector<LevelSource> sources;
  for (const content::LevelParse& parsed : loaded.levels) {
    if (const auto* error = std::get_if<content::ParseError>(&parsed)) {
      problems.push_back(fromParseError(*error));
      continue;
    }
    const content::LevelData& level = std::get<content::LevelData>(parsed);
    std::ifstream file(level.fileName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    sources.push_back({level, firstRowLine(text)});
  }
  CheckReport report = checkLevels(sources, options);
  report.problems.insert(report.problems.begin(), problems.begin(), problems.end());
  return report;
}

}  // namespace levelcheck
