// The scenario language's reading on any text: the tokenizer and the check every line passes
// before a script runs. Neither may crash, and a line written back from its words (the way
// failure messages quote it) reads as the same words again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/runner.h"
#include "app/runner/script.h"
#include "app/session/game_session.h"
#include "fuzz_check.h"

namespace {

// One game, never started: checking a script needs the runner's command table, not a scene.
scenario::Runner& checker() {
  static session::GameSession game{session::Options{}};
  static std::ostringstream out, err;
  static scenario::Runner runner(game, out, err);
  return runner;
}

bool sameWords(const std::vector<scenario::Token>& a, const std::vector<scenario::Token>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].raw != b[i].raw || a[i].quoted != b[i].quoted) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  scenario::ParseError error;
  const std::optional<scenario::Script> script = scenario::readScript(text, "fuzz.scn", error);
  const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (!script) {
    FUZZ_CHECK(error.line >= 1 && error.line <= lineCount, "error on line %d of %d", error.line, lineCount);
    FUZZ_CHECK(!error.message.empty(), "an error without a message");
    return 0;
  }
  int previous = 0;
  for (const scenario::Line& line : script->lines) {
    FUZZ_CHECK(line.number > previous && line.number <= lineCount, "line %d after %d", line.number, previous);
    previous = line.number;
    FUZZ_CHECK(!line.words.empty(), "a kept line without words");
    for (const scenario::Token& word : line.words) {
      FUZZ_CHECK(!word.raw.empty(), "an empty word");
      FUZZ_CHECK(word.quoted || word.text == word.raw, "unquoted word changed in reading");
    }
    std::vector<scenario::Token> again;
    std::string why;
    FUZZ_CHECK(scenario::tokenize(line.text(), again, why), "its own text does not read: %s", why.c_str());
    FUZZ_CHECK(sameWords(line.words, again), "its own text reads as other words");
  }
  if (const std::optional<scenario::ParseError> refused = checker().check(*script)) {
    FUZZ_CHECK(refused->line >= 1 && refused->line <= lineCount, "check refused line %d of %d", refused->line, lineCount);
    FUZZ_CHECK(!refused->message.empty(), "a refusal without a reason");
  }
  return 0;
}
