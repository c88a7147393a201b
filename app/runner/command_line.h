// karvelo-run's command line: karvelo-run [--data-dir DIR] [--trace] SCRIPT|-
#pragma once
#include <iosfwd>
#include <span>
#include <string>

namespace scenario {

// Runs the script named by the arguments (without the program name) on a fresh headless game.
// Returns the exit code: 0 every line held, 1 a line failed, 2 a parse error or a bad command line.
int runCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace scenario
