#include "app/runner/command_line.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/runner/runner.h"
#include "app/session/game_session.h"

namespace scenario {

namespace {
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
    std::ifstream file(scriptPath, std::ios::binary);
    if (!file) {
      err << "karvelo-run: cannot read " << scriptPath << "\n";
      return 2;
    }
    std::ostringstream all;
    all << file.rdbuf();
    text = all.str();
  }
  session::GameSession game(options);
  Runner runner(game, out, err);
  runner.setTrace(trace);
  return runner.runText(text, name);
}

}  // namespace scenario
