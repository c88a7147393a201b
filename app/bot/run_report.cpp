/*
 * Prints level results as fixed-width text: a heading, a row for each result, and at the end
 * totals per ten levels and for the whole run. The column widths in the headings and in the row
 * patterns must be changed together.
 */
#include "app/bot/run_report.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

namespace bot {

namespace {

// Text beyond 255 characters is cut off, not overrun. The values must match the pattern's types,
// hence the casts of the 64-bit frame counts at the callers.
std::string format(const char* pattern, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

struct Band {
  int levels = 0;
  int threeStars = 0;
  double play = 0;
  double wall = 0;
  std::uint64_t frames = 0;
};

}  // namespace

void printHeader(std::ostream& out) {
  out << "level name                    entered   result     stars  play s  bound s  frames  wall s  drift\n";
}

void printResult(const LevelResult& r, std::ostream& out) {
  const char* verdict = r.outcome == Outcome::Won && !r.threeStarsInTime() ? "  (not three stars in time)" : "";
  const char* entered = r.entry == Entry::FromMenu ? "menu" : "continue";
  // The name is both padded and cut to 23 characters, so a long one cannot push the later columns
  // aside.
  out << format("%5d %-23.23s %-9s %-10s %5d %7.1f %8.1f %7llu %7.1f %6.3f", r.level, r.name.c_str(), entered,
                outcomeName(r.outcome), r.stars, r.playSeconds, r.timeBound, static_cast<unsigned long long>(r.frames),
                r.wallSeconds, r.worstDrift)
      << verdict << "\n";
  if (!r.detail.empty()) out << "      " << r.detail << "\n";
}

void printBands(const std::vector<LevelResult>& results, std::ostream& out) {
  std::map<int, Band> bands;
  Band all;
  for (const LevelResult& r : results) {
    // Each result is added to its band and to the total in one pass. Level 37 falls in band 3,
    // printed as 30-39; a band's first level creates it with zero sums, so bands without results
    // get no row.
    for (Band* b : {&bands[r.level / 10], &all}) {
      ++b->levels;
      b->threeStars += r.threeStarsInTime() ? 1 : 0;
      b->play += r.playSeconds;
      b->wall += r.wallSeconds;
      b->frames += r.frames;
    }
  }
  out << "\nband    levels  three stars  play time              frames   wall s\n";
  auto line = [&out](const std::string& name, const Band& b) {
    out << format("%-7s %6d %12d  %8.1f s (%5.1f min) %9llu %8.1f\n", name.c_str(), b.levels, b.threeStars, b.play, b.play / 60.0,
                  static_cast<unsigned long long>(b.frames), b.wall);
  };
  for (const auto& [band, b] : bands) line(std::to_string(band * 10) + "-" + std::to_string(band * 10 + 9), b);
  line("all", all);
}

}  // namespace bot
