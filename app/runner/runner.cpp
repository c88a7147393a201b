/*
 * Runs a script against a game session through a table of commands. Text passes through
 * readScript, then check goes over all the lines, and only then does run hand them one by one to
 * runLine, stopping at the first verdict that is not a pass. The handlers share one RunState,
 * which carries the session, the output stream, dt and the after-frame hook. A host may instead
 * call check and runLine itself, and should register its own commands before checking.
 */
#include "app/runner/runner.h"

#include <ostream>

#include "app/runner/commands.h"

namespace scenario {

struct Runner::Impl {
  // The built-in commands are registered here, ahead of any that the host adds. The shot entry
  // gives a headless run a clear refusal, while the script still passes the check.
  Impl(session::GameSession& s, std::ostream& o, std::ostream& e) : state(s, o), err(e) {
    addSetupCommands(table);
    addRunningCommands(table);
    addActingCommands(table);
    addExpectCommands(table);
    addPrintCommands(table);
    table.add({"shot", "shot FILE", "text", {}, [](RunState&, Args) {
                 return Verdict::reason("shot needs the window: run it with karvelo --script");
               }});
  }
  RunState state;
  std::ostream& err;
  CommandTable table;
  bool trace = false;
};

Runner::Runner(session::GameSession& session, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(session, out, err)) {}

// The echo holds a reference to the output stream and sits in the session's log, which this runner
// does not own. Left in place, it would go on writing to that stream after the runner is gone.
Runner::~Runner() {
  if (impl_->trace) impl_->state.session.log().setEcho({});
}

void Runner::setTrace(bool on) {
  impl_->trace = on;
  std::ostream& out = impl_->state.out;
  // Every call with true replays the log from its beginning, so switching the trace on again
  // repeats lines already shown. The replay must come before setEcho to keep the lines in order.
  if (on) {
    // What the session logged before the runner existed (the store opening, a save put aside)
    // is shown first, in order.
    for (const std::string& line : impl_->state.session.log().lines()) out << "log: " << line << "\n";
    impl_->state.session.log().setEcho([&out](std::string_view line) { out << "log: " << line << "\n"; });
  } else {
    impl_->state.session.log().setEcho({});
  }
}

void Runner::setAfterFrame(std::function<void()> afterEachFrame) { impl_->state.afterFrame = std::move(afterEachFrame); }

void Runner::addCommand(std::string name, std::string usage, std::string signature, std::function<Verdict(Args)> run) {
  impl_->table.add({std::move(name), std::move(usage), std::move(signature), {},
                    [run = std::move(run)](RunState&, Args a) { return run(a); }});
}

double Runner::dt() const { return impl_->state.dt; }

std::optional<ParseError> Runner::check(const Script& script) const {
  for (const Line& line : script.lines)
    if (std::string why = impl_->table.check(line); !why.empty()) return ParseError{line.number, why};
  return std::nullopt;
}

Verdict Runner::runLine(const Line& line) {
  std::size_t named = 0;
  // On success, named is the number of words the command's name takes up, and the arguments start
  // after them. For `print field Hero.hp` it is 2, leaving Hero.hp as the first argument. The
  // arguments are not checked here, so the line should have passed check before.
  const Command* c = impl_->table.find(line, named);
  if (!c) return Verdict::reason("unknown command " + (line.words.empty() ? std::string() : line.words[0].raw));
  if (impl_->trace) impl_->state.out << "> " << line.number << ": " << line.text() << "\n";
  return c->run(impl_->state, Args(line.words).subspan(named));
}

std::string Runner::failureMessage(std::string_view scriptName, const Line& line, const Verdict& v) {
  // An expect line drops its first word, so `expect field Hero.hp 3` reads "expected field Hero.hp
  // 3 got 2". Other lines are quoted whole, and a Reason verdict puts a colon after "got" because
  // an explanation follows instead of a value.
  const bool looking = !line.words.empty() && line.words[0].text == "expect";
  std::string out = std::string(scriptName) + ":" + std::to_string(line.number) + ": expected " + line.text(looking ? 1 : 0) + " got";
  out += v.kind == Verdict::Kind::Reason ? ": " : " ";
  return out + v.text;
}

int Runner::run(const Script& script) {
  if (std::optional<ParseError> e = check(script)) {
    impl_->err << script.name << ":" << e->line << ": " << e->message << "\n";
    return 2;
  }
  for (const Line& line : script.lines) {
    const Verdict v = runLine(line);
    if (!v.ok()) {
      impl_->err << failureMessage(script.name, line, v) << "\n";
      return 1;
    }
  }
  return 0;
}

int Runner::runText(std::string_view text, std::string scriptName) {
  // Filled by readScript when it gives no script. Such an error has the same form and exit code as
  // one found by check.
  ParseError e;
  std::optional<Script> script = readScript(text, scriptName, e);
  if (!script) {
    impl_->err << scriptName << ":" << e.line << ": " << e.message << "\n";
    return 2;
  }
  return run(*script);
}

}  // namespace scenario
