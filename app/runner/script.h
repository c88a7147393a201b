// A scenario script as read from its text: numbered lines of words. Words are separated by
// spaces; a word may hold double-quoted runs (with \" \\ \n escapes), and `#` at the start of
// a word begins a comment. What the words mean is the runner's business (runner.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Token {
  std::string text;     // with quotes removed and escapes applied
  std::string raw;      // as written, quotes included (paths read their quoted segments from it)
  bool quoted = false;  // some part of it was in quotes: never a keyword, a number or a reference
};

struct Line {
  int number = 0;  // 1-based, in the script's text
  std::vector<Token> words;
  std::string text(std::size_t fromWord = 0) const;  // the words as written, one space apart
};

struct Script {
  std::string name;         // as the messages name it: the path given, or "stdin"
  std::vector<Line> lines;  // only lines that hold words
};

struct ParseError {
  int line = 0;
  std::string message;
};

// Splits one line into words; false with the reason when a quote is left open or an escape is
// not one of \" \\ \n.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

// Every line of `text`; blank and comment-only lines are dropped.
std::optional<Script> readScript(std::string_view text, std::string name, ParseError& error);

}  // namespace scenario
