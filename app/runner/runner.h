// The scenario runner: reads a script in the scenario language and plays it on a GameSession.
//
//   session::GameSession game(session::Options{});
//   scenario::Runner runner(game, std::cout, std::cerr);
//   runner.addCommand("shot", "shot FILE", "text", [&](scenario::Args a) { ... });  // the window
//   runner.setAfterFrame([&] { drawAndPresent(); });                              // the window
//   int exitCode = runner.runText(text, "level1.scn");  // 0 all held, 1 a line failed, 2 a parse error
//
// Every line is checked before the first one runs. A failure is printed to the error stream as
//   SCRIPT:LINE: expected ... got ...
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/runner/script.h"
#include "app/runner/verdict.h"

namespace session {
class GameSession;
}

namespace scenario {

using Args = std::span<const Token>;

class Runner {
 public:
  // `out` takes `print` and the trace, `err` the failure or parse error.
  Runner(session::GameSession& session, std::ostream& out, std::ostream& err);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Echo each line before it runs, and the game's log as it is written.
  void setTrace(bool on);
  // Called after every frame the script runs (start and relaunch included).
  void setAfterFrame(std::function<void()> afterEachFrame);
  // A command of the host's, or the host's own `shot`. `signature` lists argument kinds as
  // the built-in commands do (commands.h): "text", "path number", "count?" ...
  void addCommand(std::string name, std::string usage, std::string signature, std::function<Verdict(Args)> run);

  // The whole script: checked, then run to its end or its first failure. Returns the exit code.
  int run(const Script& script);
  int runText(std::string_view text, std::string scriptName);

  // Step by step, for a host that interleaves lines with its own work.
  std::optional<ParseError> check(const Script& script) const;
  Verdict runLine(const Line& line);
  double dt() const;

  // "SCRIPT:LINE: expected ... got ..." for a failed line.
  static std::string failureMessage(std::string_view scriptName, const Line& line, const Verdict& verdict);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace scenario
