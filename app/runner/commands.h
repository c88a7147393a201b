// The runner's commands: a table from the first one or two words of a line to what the line
// must look like (checked before anything runs) and what it does.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/scene_lookup.h"
#include "app/runner/script.h"
#include "app/runner/verdict.h"
#include "app/session/game_session.h"
#include "engine/ads/simulated_ad_client.h"

namespace scenario {

using Args = std::span<const Token>;

// What a script has set up so far, and the game it drives.
struct RunState {
  RunState(session::GameSession& s, std::ostream& o) : session(s), out(o) {}
  session::GameSession& session;
  std::ostream& out;
  double dt = 1.0 / 60.0;
  bool started = false;  // the first start has happened: the engine exists
  // Where the current application run began (its `start`, or the start of a `relaunch`):
  // the log, the scene loads and the ad requests a script looks at count from there.
  std::size_t logStart = 0;            // the first log line of the run
  engine::AdRequestCounts adsAtStart;  // the ad client keeps counting across runs
  bool stickHeld = false;              // a `stick` line has been given
  float stickX = 0, stickY = 0;
  std::vector<std::string> keysSeen;  // store keys the script named, for `print prefs`
  std::function<void()> afterFrame;   // the host's work after each frame (drawing)

  Verdict needStarted() const;  // fails before the first start
  SceneLookup lookup() { return SceneLookup(session.engine().world()); }
  void applyStick();
  void runFrames(std::int64_t count);
  void noteKey(std::string_view key);
  void markRunStart();  // a new application run begins now
  int adShowsSinceStart(engine::AdKind kind) const;
};

struct Command {
  std::string words;  // "frame", "expect field"
  std::string usage;  // "expect field Class.field V"
  // Argument kinds, space separated; a trailing '?' makes the rest optional:
  //   path member value text word bool int int32 count number seconds positive unit a|b|c
  std::string signature;
  std::function<std::string(Args)> check;  // further checks; "" when fine
  std::function<Verdict(RunState&, Args)> run;
};

class CommandTable {
 public:
  void add(Command command);  // replaces one of the same words
  // The command a line names (two words tried before one), and how many words name it.
  const Command* find(const Line& line, std::size_t& named) const;
  // Empty when the line is well formed, else the reason.
  std::string check(const Line& line) const;

 private:
  std::vector<Command> commands_;
};

std::string checkSignature(const Command& command, Args args);

void addSetupCommands(CommandTable& table);
void addRunningCommands(CommandTable& table);
void addActingCommands(CommandTable& table);
void addExpectCommands(CommandTable& table);
void addPrintCommands(CommandTable& table);

// shared readers of checked arguments
Path pathArg(const Token& token);
MemberRef memberArg(const Token& token);
double numberArg(const Token& token);
std::int64_t intArg(const Token& token);
bool boolArg(const Token& token);
// A path's object, or the failure for the line.
struct Target {
  kv::Object object;
  Verdict failure;
  explicit operator bool() const { return failure.ok(); }
};
Target target(RunState& state, const Token& pathToken);

}  // namespace scenario
