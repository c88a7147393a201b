#include "app/levelcheck/level_check.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "app/levelcheck/route_grid.h"
#include "content/level_format/level_files.h"
#include "content/level_format/level_parser.h"
#include "engine/core/safe_read.h"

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

namespace {

// The shortest walk from the start to a point, over floor, as the crow would take it round the
// wall corners (the character's own width left out, so the walk is never overestimated): a
// shortest way bends only at wall corners, so it is found among the start, the corners within
// `reach` and the point. Infinity when it is longer than `reach`.
class FirstReach {
 public:
  FirstReach(const content::LevelData& level, float reach) : level_(level), reach_(reach / level.grid.cellSize) {
    start_ = centre(level.start);
    const int c0 = static_cast<int>(std::floor(start_.first - reach_)), c1 = static_cast<int>(std::ceil(start_.first + reach_));
    const int r0 = static_cast<int>(std::floor(start_.second - reach_)), r1 = static_cast<int>(std::ceil(start_.second + reach_));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (isCorner(c, r) && crow(start_, {c, r}) <= reach_) corners_.push_back({static_cast<float>(c), static_cast<float>(r)});
    // walks to the corners, shortest first
    const std::size_t n = corners_.size();
    toCorner_.assign(n, std::numeric_limits<float>::infinity());
    std::vector<bool> done(n, false);
    for (std::size_t i = 0; i < n; ++i)
      if (clear(start_, corners_[i])) toCorner_[i] = crow(start_, corners_[i]);
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t best = n;
      for (std::size_t i = 0; i < n; ++i)
        if (!done[i] && toCorner_[i] <= reach_ && (best == n || toCorner_[i] < toCorner_[best])) best = i;
      if (best == n) break;
      done[best] = true;
      for (std::size_t i = 0; i < n; ++i)
        if (!done[i] && clear(corners_[best], corners_[i]))
          toCorner_[i] = std::min(toCorner_[i], toCorner_[best] + crow(corners_[best], corners_[i]));
    }
  }

  // in units
  float walkTo(content::Cell cell) const {
    const Point p = centre(cell);
    float best = clear(start_, p) ? crow(start_, p) : std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < corners_.size(); ++i)
      if (toCorner_[i] <= reach_ && clear(corners_[i], p)) best = std::min(best, toCorner_[i] + crow(corners_[i], p));
    return best * level_.grid.cellSize;
  }

 private:
  using Point = std::pair<float, float>;  // columns and rows, a cell one unit wide
  static Point centre(content::Cell c) { return {static_cast<float>(c.column) + 0.5f, static_cast<float>(c.row) + 0.5f}; }
  static float crow(Point a, Point b) { return std::hypot(a.first - b.first, a.second - b.second); }
  bool floorAt(int column, int row) const {
    return column >= 0 && row >= 0 && column < level_.grid.columns && row < level_.grid.rows &&
           level_.terrainAt({column, row}) == content::Terrain::Floor;
  }
  // a grid point with floor on some of its four sides and something else on others
  bool isCorner(int c, int r) const {
    const int floors = floorAt(c - 1, r - 1) + floorAt(c, r - 1) + floorAt(c - 1, r) + floorAt(c, r);
    return floors > 0 && floors < 4;
  }
  // A point on a cell edge counts as floor when either side is: a way along a wall face is open.
  bool free(float u, float v) const {
    constexpr float e = 1e-3f;
    for (float du : {-e, e})
      for (float dv : {-e, e})
        if (floorAt(static_cast<int>(std::floor(u + du)), static_cast<int>(std::floor(v + dv)))) return true;
    return false;
  }
  bool clear(Point a, Point b) const {
    const int steps = std::max(1, static_cast<int>(crow(a, b) * 40));
    for (int i = 1; i < steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      if (!free(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t)) return false;
    }
    return true;
  }

  const content::LevelData& level_;
  float reach_;  // in cells
  Point start_;
  std::vector<Point> corners_;
  std::vector<float> toCorner_;
};

// The level counts its coins a second after it comes up; a coin taken before then is missing
// from the count while its pickup still takes one off the coins left, so the level would end a
// coin short and a star poorer. No coin may lie within a second's walk of the start.
void checkCoinsOutOfFirstReach(const LevelSource& source, const MotionSettings& motion, std::vector<Problem>& problems) {
  const content::LevelData& level = source.level;
  if (level.grid.columns <= 0 || level.grid.rows <= 0 || level.grid.cellSize <= 0) return;
  // a second's walk, and the pickup's reach from the capsule
  const float reach = motion.walkingSpeed * kCoinCountDelay + motion.capsuleRadius + kCoinPickupRadius;
  const FirstReach walk(level, reach);
  for (const content::LevelEntity& e : level.entities) {
    if (!isCoin(e.kind)) continue;
    if (walk.walkTo(e.cell) > reach) continue;
    problems.push_back(problemAt(source, e.cell,
                                 "the coin " + e.name + " can be taken before the level counts its coins, a second after it starts"));
  }
}

}  // namespace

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
  checkCoinsOutOfFirstReach(source, options.motion, report.problems);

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
    std::string why;
    const std::string text = engine::readSmallFile(level.fileName, content::kMaxLevelFileBytes, why).value_or(std::string());
    sources.push_back({level, firstRowLine(text)});
  }
  CheckReport report = checkLevels(sources, options);
  report.problems.insert(report.problems.begin(), problems.begin(), problems.end());
  return report;
}

}  // namespace levelcheck
