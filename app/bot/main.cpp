// karvelo-bot [--level N | --band B | --from A --to B | --all] [--levels DIR] [--trace] [--dt S]
// Plays levels through the real game, headless, with the joystick only, and prints for each
// whether it was won, the stars, the play time, the frames and the wall-clock time, then the
// play time per band of ten levels. The levels asked for are one game: the first entered from
// the menu, each next one continued from the victory panel of the last. Exits 0 when every
// level played was won with three stars within its time bound, 1 otherwise, 2 on a wrong
// command line.
#include <climits>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/bot/level_run.h"
#include "app/bot/run_report.h"
#include "content/level_format/level_files.h"
#include "content/scene/scene0.h"
#include "platform/std_compat.h"

namespace {

int usage() {
  std::cerr << "usage: karvelo-bot [--level N | --band B | --from A --to B | --all] [--levels DIR] [--trace] [--dt S]\n"
               "  --level N        play level N\n"
               "  --band B         play levels 10B to 10B+9\n"
               "  --from A --to B  play levels A to B (either may be left out)\n"
               "  --all            every level (the default)\n"
               "  --levels DIR     the level files (default: " << content::levelFolder() << ")\n"
               "  --trace          every stop of the route, when it was due and how far off the character was\n"
               "  --dt S           game seconds per frame (default 1/60)\n";
  return 2;
}

template <class T>
bool parse(std::string_view text, T& out) {
  const auto [end, error] = kv::fromChars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseLevel(const char* text, int& out) { return parse(std::string_view(text), out) && out >= 0; }

}  // namespace

int main(int argc, char** argv) {
  int first = 0;
  int last = INT_MAX;
  std::string folder = content::levelFolder();
  bot::RunSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--level" && hasValue) {
      if (!parseLevel(argv[++i], first)) return usage();
      last = first;
    } else if (arg == "--band" && hasValue) {
      int band = 0;
      if (!parseLevel(argv[++i], band) || band > INT_MAX / 10 - 1) return usage();
      first = band * 10;
      last = first + 9;
    } else if (arg == "--from" && hasValue) {
      if (!parseLevel(argv[++i], first)) return usage();
    } else if (arg == "--to" && hasValue) {
      if (!parseLevel(argv[++i], last)) return usage();
    } else if (arg == "--all") {
      first = 0;
      last = INT_MAX;
    } else if (arg == "--levels" && hasValue) {
      folder = argv[++i];
    } else if (arg == "--trace") {
      settings.trace = &std::cout;
    } else if (arg == "--dt" && hasValue) {
      double dt = 0;
      if (!parse(std::string_view(argv[++i]), dt) || !(dt > 0 && dt <= 0.1)) return usage();
      settings.dt = dt;
    } else {
      return usage();
    }
  }

  // The scene builds its levels from the same folder the routes are planned on.
  content::setLevelFolder(folder);
  const content::LevelDirectory directory = content::loadLevelDirectory(folder);
  for (const content::ParseError& p : directory.problems) std::cerr << content::describe(p) << "\n";

  bool allWon = directory.problems.empty();
  std::vector<bot::LevelResult> results;
  auto report = [&](const bot::LevelResult& r) {
    bot::printResult(r, std::cout);
    std::cout.flush();
    allWon = allWon && r.threeStarsInTime();
    results.push_back(r);
  };
  bot::printHeader(std::cout);
  // A refused level file stands in the results as a level lost; the level after it starts a
  // fresh game.
  std::vector<const content::LevelData*> game;
  auto play = [&] {
    if (!game.empty()) bot::playLevels(game, settings, report);
    game.clear();
  };
  for (std::size_t n = 0; n < directory.levels.size(); ++n) {
    const int number = static_cast<int>(n);
    if (number < first || number > last) continue;
    if (const auto* error = std::get_if<content::ParseError>(&directory.levels[n])) {
      play();
      bot::LevelResult refused;
      refused.level = number;
      refused.detail = content::describe(*error);
      report(refused);
    } else {
      game.push_back(&std::get<content::LevelData>(directory.levels[n]));
    }
  }
  play();
  if (results.empty()) {
    std::cerr << "karvelo-bot: no level to play in " << folder << "\n";
    return 1;
  }
  bot::printBands(results, std::cout);
  return allWon ? 0 : 1;
}
