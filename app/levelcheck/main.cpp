// karvelo-levelcheck [DIR]: checks every level file of DIR (the shipped levels by default),
// prints the proven route of each and every problem, and exits 1 when any level fails.
#include <iostream>
#include <string_view>

#include "app/levelcheck/level_check.h"
#include "app/levelcheck/report_table.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help"))) {
    std::cerr << "usage: karvelo-levelcheck [DIR]   (default: " << KARVELO_LEVEL_DIR << ")\n";
    return 2;
  }
  const char* directory = argc == 2 ? argv[1] : KARVELO_LEVEL_DIR;
  const levelcheck::CheckReport report = levelcheck::checkDirectory(directory, levelcheck::CheckOptions{});
  levelcheck::printReport(report, std::cout);
  return report.passed() ? 0 : 1;
}
