// karvelo-bot [--level N | --band B | --all] [--levels DIR] [--trace] [--dt S]
// Plays levels through the real game, headless, with the joystick only, and prints for each
// whether it was won, the stars, the play time, the frames and the wall-clock time, then the
// play time per band of ten levels. --level plays one level in a game of its own; a band, and
// every band for --all, is one game that continues from each level won to the next. Exits 0
// when every level played was won with three stars within its time bound, 1 otherwise, 2 on a
// wrong command line.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/bot/level_run.h"
#include "app/bot/run_report.h"
#include "content/level_format/level_files.h"
#include "content/scene/scene0.h"

namespace {

int usage() {
  std::cerr << "usage: karvelo-bot [--level N | --band B | --all] [--levels DIR] [--trace] [--dt S]\n"
               "  --level N     play level N in a game of its own\n"
               "  --band B      play levels 10B to 10B+9 in one game, continuing from level to level\n"
               "  --all         every band (the default)\n"
               "  --levels DIR  the level files (default: " << content::levelFolder() << ")\n"
               "  --trace       every stop of the route, planned against played\n"
               "  --dt S        game seconds per frame (default 1/60)\n";
  return 2;
}

template <class T>
bool parse(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<int> only;
  std::optional<int> band;
  std::string folder = content::levelFolder();
  bot::RunSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--level" && hasValue) {
      int n = 0;
      if (!parse(argv[++i], n) || n < 0) return usage();
      only = n;
      band.reset();
    } else if (arg == "--band" && hasValue) {
      int b = 0;
      if (!parse(argv[++i], b) || b < 0) return usage();
      band = b;
      only.reset();
    } else if (arg == "--all") {
      only.reset();
      band.reset();
    } else if (arg == "--levels" && hasValue) {
      folder = argv[++i];
    } else if (arg == "--trace") {
      settings.trace = &std::cout;
    } else if (arg == "--dt" && hasValue) {
      double dt = 0;
      if (!parse(argv[++i], dt) || !(dt > 0 && dt <= 0.1)) return usage();
      settings.dt = dt;
    } else {
      return usage();
    }
  }

  // The scene builds its levels from the same folder the routes are planned on.
  content::setLevelFolder(folder);
  const content::LevelDirectory directory = content::loadLevelDirectory(folder);
  for (const content::ParseError& p : directory.problems) std::cerr << content::describe(p) << "\n";
  if (only && *only >= static_cast<int>(directory.levels.size())) {
    std::cerr << "karvelo-bot: no level " << *only << " in " << folder << "\n";
    return 1;
  }

  // Refused files stand in the results as lost levels; the others are played band by band.
  bool allWon = directory.problems.empty() && !directory.levels.empty();
  std::vector<bot::LevelResult> results;
  auto report = [&](const bot::LevelResult& r) {
    bot::printResult(r, std::cout);
    std::cout.flush();
    allWon = allWon && r.threeStarsInTime();
    results.push_back(r);
  };
  auto wanted = [&](int n) { return only ? n == *only : band ? n / 10 == *band : true; };
  bot::printHeader(std::cout);
  std::vector<const content::LevelData*> run;
  auto playRun = [&] {
    if (!run.empty()) bot::playLevels(run, settings, report);
    run.clear();
  };
  for (std::size_t n = 0; n < directory.levels.size(); ++n) {
    const int number = static_cast<int>(n);
    if (!wanted(number)) continue;
    if (!run.empty() && number % 10 == 0) playRun();
    if (const auto* error = std::get_if<content::ParseError>(&directory.levels[n])) {
      playRun();
      bot::LevelResult refused;
      refused.level = number;
      refused.detail = content::describe(*error);
      report(refused);
    } else {
      run.push_back(&std::get<content::LevelData>(directory.levels[n]));
    }
  }
  playRun();
  if (results.empty()) {
    std::cerr << "karvelo-bot: no level to play in " << folder << "\n";
    return 1;
  }
  bot::printBands(results, std::cout);
  return allWon ? 0 : 1;
}
