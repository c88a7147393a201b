// karvelo-run: plays the game headless from a scenario script (its language: docs/scenario-language.md).
#include <iostream>
#include <string>
#include <vector>

#include "app/runner/command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return scenario::runCommandLine(args, std::cin, std::cout, std::cerr);
}
