/*
 * Turns script text into numbered lines of words. readScript cuts the text at newlines and passes
 * each row to tokenize, which keeps every word twice: unquoted for its value, and as written for
 * messages and path parsing. The first bad row ends the whole read, so a caller gets a complete
 * script or an error with its line number.
 */
#include "app/runner/script.h"

namespace scenario {

std::string Line::text(std::size_t fromWord) const {
  std::string out;
  for (std::size_t i = fromWord; i < words.size(); ++i) {
    if (i > fromWord) out += ' ';
    out += words[i].raw;
  }
  return out;
}

// On failure, out still holds the words read before the bad one.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t i = 0;
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    // `#` only opens a comment where a word would begin: `tag:coin#0` is one word
    if (line[i] == '#') break;
    Token t;
    const std::size_t begin = i;
    while (i < line.size() && !isSpace(line[i])) {
      // Quotes may open anywhere in a word, so a"b c"d is one word with text ab cd.
      if (line[i] != '"') {
        t.text += line[i++];
        continue;
      }
      t.quoted = true;
      const std::size_t open = i++;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
          closed = true;
          ++i;
          break;
        }
        if (c == '\\') {
          // A backslash at the very end leaves closed false and is reported as an unterminated
          // quote.
          if (i + 1 >= line.size()) break;
          const char e = line[i + 1];
          if (e == '"' || e == '\\') t.text += e;
          else if (e == 'n') t.text += '\n';
          else {
            error = std::string("unknown escape \\") + e + " (use \\\" \\\\ or \\n)";
            return false;
          }
          i += 2;
          continue;
        }
        t.text += c;
        ++i;
      }
      if (!closed) {
        error = "unterminated quote at column " + std::to_string(open + 1);
        return false;
      }
    }
    t.raw = std::string(line.substr(begin, i - begin));
    out.push_back(std::move(t));
  }
  return true;
}

std::optional<Script> readScript(std::string_view text, std::string name, ParseError& error) {
  Script script;
  script.name = std::move(name);
  int number = 0;
  std::size_t pos = 0;
  std::vector<Token> words;
  std::string why;
  // The <= lets empty text, or text ending in a newline, yield one last empty row, which adds no
  // line but is still counted.
  while (pos <= text.size()) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view row = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    ++number;
    if (!tokenize(row, words, why)) {
      error = {number, why};
      return std::nullopt;
    }
    if (!words.empty()) script.lines.push_back({number, words});
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return script;
}

}  // namespace scenario
