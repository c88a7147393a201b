/*
 * Turns the findings of a finished check into text on a stream and changes none of them. The
 * summary takes one route per level through mainRoute, prints it as a table row and adds its
 * seconds to a band total, so the totals can only follow the level loop. Problems come last, the
 * folder's before the levels'. Drawing a single route is separate from the table and works on its
 * own copy of the level's rows.
 */
#include "app/levelcheck/report_table.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace levelcheck {

namespace {

constexpr int kLevelsPerBand = 10;

// The tag inside an object name "L06-spiky-2".
std::string tagOfName(const std::string& name) {
  const std::size_t first = name.find('-');
  const std::size_t last = name.rfind('-');
  // With fewer than two hyphens there is nothing between them, so the whole name serves as the
  // tag.
  if (first == std::string::npos || last <= first) return name;
  return name.substr(first + 1, last - first - 1);
}

// The pattern must match the values as in printf, so strings go in as c_str(). Text beyond 255
// characters is cut off.
std::string format(const char* pattern, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

}  // namespace

const RouteReport* mainRoute(const LevelReport& level) {
  for (const RouteReport& r : level.routes) {
    if (r.bladeSpeed == level.bladeSpeedAtStart) return &r;
  }
  // Without a route at exactly that speed the first one is used; null means the level has no
  // routes, so callers must test for it.
  return level.routes.empty() ? nullptr : &level.routes.front();
}

std::string hazardsPassed(const LevelReport& level, const RouteReport& route) {
  // A vector searched in order keeps the tags as first met, where a map would sort them.
  std::vector<std::pair<std::string, int>> counts;
  for (int h : route.route.hazardsPassed) {
    const std::string tag = tagOfName(level.hazardNames[static_cast<std::size_t>(h)]);
    bool counted = false;
    for (auto& [t, n] : counts) {
      if (t == tag) {
        ++n;
        counted = true;
      }
    }
    if (!counted) counts.emplace_back(tag, 1);
  }
  std::string text;
  for (const auto& [t, n] : counts) {
    if (!text.empty()) text += ", ";
    text += t + " x" + std::to_string(n);
  }
  return text.empty() ? "-" : text;
}

void printRoute(const LevelReport& level, const RouteReport& route, std::ostream& out) {
  std::vector<std::string> picture = level.rows;
  const int columns = level.grid.columns;
  auto mark = [&](int cell, char glyph) {
    char& at = picture[static_cast<std::size_t>(cell / columns)][static_cast<std::size_t>(cell % columns)];
    // Only '.' and '*' are overwritten, so the level's other glyphs stay visible, and a '+' does
    // not turn back into '*' when the route crosses the cell again.
    if (at == '.' || at == '*') at = glyph;
  };
  for (const Visit& v : route.route.visits) mark(v.cell, v.departTick > v.arriveTick ? '+' : '*');
  out << format("level %d at blade speed %g: %d moves, %.1f s\n", level.number, static_cast<double>(route.bladeSpeed),
                route.route.moves, static_cast<double>(route.route.seconds));
  for (const std::string& row : picture) out << row << '\n';
  for (const Visit& v : route.route.visits) {
    if (v.departTick == v.arriveTick) continue;
    // Columns and rows are printed from 1: with 10 columns, cell 23 is column 4, row 3. At 40
    // ticks a second, tick 50 reads 1.25 s.
    out << format("wait at column %d, row %d from %.2f s to %.2f s\n", v.cell % columns + 1, v.cell / columns + 1,
                  static_cast<double>(v.arriveTick) * static_cast<double>(RouteGrid::kTickSeconds),
                  static_cast<double>(v.departTick) * static_cast<double>(RouteGrid::kTickSeconds));
  }
}

void printReport(const CheckReport& report, std::ostream& out) {
  out << "level name                      grid   cell coins moves turns  time s  wait s  other blade speed  moving hazards "
         "passed\n";
  std::map<int, std::pair<int, float>> bands;  // first level of the band: levels, seconds
  for (const LevelReport& level : report.levels) {
    const RouteReport* main = mainRoute(level);
    const std::string grid = std::to_string(level.grid.columns) + "x" + std::to_string(level.grid.rows);
    std::string other = "-";
    for (const RouteReport& r : level.routes) {
      // The main route is known by its address, so the loop variable must stay a reference. With
      // several other speeds, the last one fills the column.
      if (&r == main || r.bladeSpeed <= 0) continue;
      other = r.route.found ? format("%2.0f: %6.1f s", static_cast<double>(r.bladeSpeed), static_cast<double>(r.route.seconds))
                            : format("%2.0f: none", static_cast<double>(r.bladeSpeed));
    }
    if (main && main->route.found) {
      out << format("%5d %-25.25s %6s %4.1f %5d %5d %5d %7.1f %7.1f  %-17s  %s\n", level.number, level.name.c_str(), grid.c_str(),
                    static_cast<double>(level.grid.cellSize), level.coins, main->route.moves, main->route.turns,
                    static_cast<double>(main->route.seconds), static_cast<double>(main->route.waitSeconds), other.c_str(),
                    hazardsPassed(level, *main).c_str());
      // Integer division drops the last digit: level 17 counts in band 10, level 9 in band 0.
      // Levels without a proven route join no band.
      auto& band = bands[level.number / kLevelsPerBand * kLevelsPerBand];
      ++band.first;
      band.second += main->route.seconds;
    } else {
      out << format("%5d %-25.25s %6s %4.1f %5d    no route proven\n", level.number, level.name.c_str(), grid.c_str(),
                    static_cast<double>(level.grid.cellSize), level.coins);
    }
  }
  out << "\nband    levels  play time (one clean run of each)\n";
  for (const auto& [first, band] : bands) {
    out << format("%2d-%-2d   %5d   %6.1f s (%.1f min)\n", first, first + kLevelsPerBand - 1, band.first,
                  static_cast<double>(band.second), static_cast<double>(band.second / 60.0f));
  }

  int count = 0;
  auto problem = [&](const Problem& p) {
    out << describe(p) << '\n';
    ++count;
  };
  out << '\n';
  for (const Problem& p : report.problems) problem(p);
  for (const LevelReport& level : report.levels) {
    for (const Problem& p : level.problems) problem(p);
  }
  out << (count == 0 ? std::string("all levels pass\n") : std::to_string(count) + " problem(s)\n");
}

}  // namespace levelcheck
