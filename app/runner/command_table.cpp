/*
 * Matches the first words of a script line to a registered command, checks the remaining words
 * against that command's signature, and turns checked words into typed values. A line goes through
 * check() first: it finds the command, runs checkSignature() on the arguments and then the
 * command's own check. The readers near the end drop the parser's reason, so they depend on that
 * check having passed. target() goes further and resolves a path in the running scene.
 */
#include "app/runner/commands.h"

#include <algorithm>

#include "app/runner/values.h"

namespace scenario {

// A replaced command keeps its position, so the order in help messages does not change. Adding can
// move the stored commands, so a pointer from find() must not be kept across an add.
void CommandTable::add(Command command) {
  for (Command& c : commands_)
    if (c.words == command.words) {
      c = std::move(command);
      return;
    }
  commands_.push_back(std::move(command));
}

const Command* CommandTable::find(const Line& line, std::size_t& named) const {
  if (line.words.empty() || line.words[0].quoted) return nullptr;
  // The two-word name goes first: "expect field Hero.hp 3" sets named to 2, and the arguments
  // start at Hero.hp. A quoted second word is taken as an argument, not as part of the name.
  if (line.words.size() >= 2 && !line.words[1].quoted) {
    const std::string two = line.words[0].text + " " + line.words[1].text;
    for (const Command& c : commands_)
      if (c.words == two) {
        named = 2;
        return &c;
      }
  }
  for (const Command& c : commands_)
    if (c.words == line.words[0].text) {
      named = 1;
      return &c;
    }
  return nullptr;
}

std::string CommandTable::check(const Line& line) const {
  std::size_t named = 0;
  const Command* c = find(line, named);
  if (!c) {
    const std::string& first = line.words[0].text;
    std::string family;
    // Collects the second words of a family for the message: an unknown "expect colour" lists
    // prefs|active|... The added space stops "set" from matching a longer word such as "settle".
    for (const Command& k : commands_)
      if (k.words.size() > first.size() && k.words.compare(0, first.size() + 1, first + " ") == 0)
        family += (family.empty() ? "" : "|") + k.words.substr(first.size() + 1);
    if (!family.empty()) {
      const std::string second = line.words.size() > 1 ? line.words[1].raw : "";
      return "unknown " + first + " " + second + " (" + first + " " + family + ")";
    }
    return "unknown command " + line.words[0].raw;
  }
  const Args args = Args(line.words).subspan(named);
  std::string why = checkSignature(*c, args);
  // Runs only after the signature has passed, so a command's check may index its required
  // arguments.
  if (why.empty() && c->check) why = c->check(args);
  return why.empty() ? why : why + " (usage: " + c->usage + ")";
}

namespace {

// Returns "" for a fitting word. A kind not named here falls through to the a|b|c comparison, so a
// misspelt kind accepts just its own spelling.
std::string checkKind(std::string_view kind, const Token& t) {
  const std::string& s = t.text;
  double d = 0;
  std::int64_t i = 0;
  if (kind == "text") return "";
  if (kind == "path") {
    Path p;
    std::string why;
    return parsePath(t, p, why) ? "" : why;
  }
  if (kind == "member") {
    MemberRef m;
    std::string why;
    return !t.quoted && parseMemberRef(s, m, why) ? "" : "expected Class.name, got " + t.raw;
  }
  if (kind == "value") {
    if (!looksLikePath(t) || t.quoted) return "";
    Path p;
    std::string why;
    return parsePath(t, p, why) ? "" : why;
  }
  if (t.quoted && kind != "text") return "expected " + std::string(kind) + ", got the quoted " + t.raw;
  if (kind == "word") return "";
  if (kind == "bool") return s == "true" || s == "false" ? "" : "expected true or false, got " + s;
  if (kind == "int") return parseInt(s, i) ? "" : "expected a whole number, got " + s;
  if (kind == "int32")
    return parseInt(s, i) && i >= INT32_MIN && i <= INT32_MAX ? "" : "expected a 32-bit whole number, got " + s;
  if (kind == "count") return parseInt(s, i) && i >= 0 ? "" : "expected a count (0 or more), got " + s;
  if (kind == "number") return parseNumber(s, d) ? "" : "expected a number, got " + s;
  if (kind == "seconds") return parseNumber(s, d) && d >= 0 ? "" : "expected seconds (0 or more), got " + s;
  if (kind == "positive") return parseNumber(s, d) && d > 0 ? "" : "expected a number above 0, got " + s;
  if (kind == "unit") return parseNumber(s, d) && d >= -1 && d <= 1 ? "" : "expected a value in -1..1, got " + s;
  // a|b|c
  std::string_view rest = kind;
  // For playing|paused|stopped and the word paused, the bar at 7 yields "playing"; eight
  // characters are dropped and "paused" matches whole.
  while (true) {
    const std::size_t bar = rest.find('|');
    if (rest.substr(0, bar) == s) return "";
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return "expected " + std::string(kind) + ", got " + s;
}

}  // namespace

std::string checkSignature(const Command& command, Args args) {
  std::vector<std::string_view> kinds;
  std::size_t required = 0;
  bool optional = false;
  std::string_view sig = command.signature;
  while (!sig.empty()) {
    const std::size_t space = sig.find(' ');
    std::string_view k = sig.substr(0, space);
    // One '?' makes its kind and those after it optional: "text word text?" requires 2 arguments
    // and allows 3.
    if (!k.empty() && k.back() == '?') {
      optional = true;
      k.remove_suffix(1);
    }
    if (!k.empty()) {
      kinds.push_back(k);
      if (!optional) ++required;
    }
    if (space == std::string_view::npos) break;
    sig.remove_prefix(space + 1);
  }
  if (args.size() < required || args.size() > kinds.size()) {
    const std::string want =
        required == kinds.size() ? std::to_string(required) : std::to_string(required) + " to " + std::to_string(kinds.size());
    return command.words + " takes " + want + " argument" + (want == "1" ? "" : "s") + ", got " + std::to_string(args.size());
  }
  for (std::size_t i = 0; i < args.size(); ++i)
    if (std::string why = checkKind(kinds[i], args[i]); !why.empty()) return why;
  return "";
}

Path pathArg(const Token& token) {
  Path p;
  std::string why;
  parsePath(token, p, why);
  return p;
}

MemberRef memberArg(const Token& token) {
  MemberRef m;
  std::string why;
  parseMemberRef(token.text, m, why);
  return m;
}

double numberArg(const Token& token) {
  double d = 0;
  parseNumber(token.text, d);
  return d;
}

std::int64_t intArg(const Token& token) {
  std::int64_t i = 0;
  parseInt(token.text, i);
  return i;
}

bool boolArg(const Token& token) { return token.text == "true"; }

Target target(RunState& state, const Token& pathToken) {
  Target t;
  // Comes before lookup(), which reaches into the engine.
  if (Verdict v = state.needStarted(); !v.ok()) {
    t.failure = v;
    return t;
  }
  const SceneLookup::Found found = state.lookup().resolve(pathArg(pathToken));
  if (!found) t.failure = Verdict::reason(found.why);
  t.object = found.object;
  return t;
}

}  // namespace scenario
