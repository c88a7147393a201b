// karvelo-levelcheck [--show N] [DIR]: checks every level file of DIR (the shipped levels by
// default), prints the proven route of each and every problem, and exits 1 when any level
// fails. --show N also draws level N's route on its grid.
#include <iostream>
#include <optional>
#include <string_view>

#include "app/levelcheck/level_check.h"
#include "app/levelcheck/report_table.h"
#include "platform/std_compat.h"

namespace {

int usage() {
  std::cerr << "usage: karvelo-levelcheck [--show LEVEL] [DIR]   (default DIR: " << KARVELO_LEVEL_DIR << ")\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string_view> directory;
  std::optional<int> show;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--show" && i + 1 < argc) {
      const std::string_view number = argv[++i];
      int n = 0;
      const auto [end, error] = kv::fromChars(number.data(), number.data() + number.size(), n);
      if (error != std::errc() || end != number.data() + number.size()) return usage();
      show = n;
    } else if (!arg.empty() && arg[0] != '-' && !directory) {
      directory = arg;
    } else {
      return usage();
    }
  }
  const levelcheck::CheckReport report = levelcheck::checkDirectory(directory.value_or(KARVELO_LEVEL_DIR), levelcheck::CheckOptions{});
  levelcheck::printReport(report, std::cout);
  if (show) {
    for (const levelcheck::LevelReport& level : report.levels) {
      if (level.number != *show) continue;
      for (const levelcheck::RouteReport& route : level.routes) {
        std::cout << '\n';
        if (route.route.found) levelcheck::printRoute(level, route, std::cout);
      }
    }
  }
  return report.passed() ? 0 : 1;
}
