#include "app/runner/command_line.h"

#include <optional>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/runner/runner.h"
#include "app/session/game_session.h"
#include "engine/core/safe_read.h"

namespace scenario {

namespace {
// A script is a few hundred lines; a FIFO or a huge file given by mistake is refused at once.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
// Neither a failed expectation (1) nor a script that cannot be read (2): another copy of the
// game holds the save folder, and this one did not touch it.
constexpr int kExitSaveInUse = 3;
constexpr const char* kUsage = "usage: karvelo-run [--data-dir DIR] [--trace] SCRIPT  (SCRIPT - reads standard input)";
}

int runCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  session::Options options;
  bool trace = false;
  std::string scriptPath;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--trace") {
      trace = true;
    } else if (a == "--data-dir") {
      if (i + 1 >= args.size()) {
        err << "karvelo-run: --data-dir needs a folder\n" << kUsage << "\n";
        return 2;
      }
      options.dataDir = args[++i];
    } else if (a == "--help" || a == "-h") {
      out << kUsage << "\n";
      return 0;
    } else if (scriptPath.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
      scriptPath = a;
    } else {
      err << "karvelo-run: unexpected argument " << a << "\n" << kUsage << "\n";
      return 2;
    }
  }
  if (scriptPath.empty()) {
    err << kUsage << "\n";
    return 2;
  }
  std::string text;
  std::string name = scriptPath;
  if (scriptPath == "-") {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    name = "stdin";
  } else {
    std::string why;
    std::optional<std::string> read = engine::readSmallFile(scriptPath, kMaxScriptBytes, why);
    if (!read) {
      err << "karvelo-run: cannot read " << scriptPath << ": it " << why << "\n";
      return 2;
    }
    text = std::move(*read);
  }
  session::GameSession game(options);
  if (game.saveInUse()) {
    err << "karvelo-run: " << game.saveInUseReason() << "\n";
    return kExitSaveInUse;
  }
  Runner runner(game, out, err);
  runner.setTrace(trace);
  return runner.runText(text, name);
}

}  // namespace scenario
