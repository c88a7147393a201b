/*
 * Reads a level file's header one line at a time into a LevelHeader that the caller keeps between
 * calls. Each call skips a blank or comment line, stores one value, reports a problem with its
 * column, or answers true once the grid begins. The stored line numbers double as marks that a key
 * was seen, so one file needs the same header object throughout and line numbers that start above
 * 0.
 */
#include "content/level_format/level_header.h"

#include <cstdio>
#include <system_error>

#include "platform/std_compat.h"

namespace content {
namespace {

constexpr std::string_view kExpected = "expected 'key: value', a ';' comment or 'grid:'";
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxQuotedKey = 32;

bool isKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }
bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isControl(char c) {
  // Where char is signed, bytes from 0x80 up would compare as negative and count as control
  // characters; the cast lets UTF-8 names through.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

HeaderLineOutcome problem(int column, std::string message) {
  return {false, LineProblem{column, std::move(message)}};
}

std::string twice(std::string_view key, int firstLine) {
  return "header '" + std::string(key) + "' given twice; the first is at line " +
         std::to_string(firstLine);
}

std::optional<int> levelNumber(std::string_view value) {
  // The length limit rules out overflow before any digit is read: "007" gives 7, while "1000" and
  // "+7" are refused.
  if (value.empty() || value.size() > 3) return std::nullopt;
  int number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::optional<float> cellSize(std::string_view value) {
  float size = 0.0f;
  const char* end = value.data() + value.size();
  const auto [stop, error] = kv::fromChars(value.data(), end, size);
  // The number must fill the whole value: "2.5m" stops at the m and is refused.
  if (error != std::errc() || stop != end) return std::nullopt;
  // Written so that NaN fails too.
  if (!(size >= 0.5f && size <= 10.0f)) return std::nullopt;
  return size;
}

}  // namespace

std::string quoteByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if (value > 0x20 && value < 0x7f) return std::string("'") + byte + "'";
  if (value == ' ') return "' '";
  if (value == '\t') return "(tab)";
  char text[16];
  std::snprintf(text, sizeof text, "byte 0x%02X", value);
  return text;
}

HeaderLineOutcome readHeaderLine(std::string_view line, int lineNumber, LevelHeader& header,
                                 std::optional<int> expectedNumber) {
  bool blank = true;
  for (char c : line) blank = blank && isSpace(c);
  // An empty line leaves blank true, so line[0] is read only when there is a byte. A ';' counts as
  // a comment only in the first column.
  if (blank || line[0] == ';') return {};
  std::size_t colon = 0;
  while (colon < line.size() && isKeyChar(line[colon])) ++colon;
  // Points at the first byte that cannot belong to "key:", or at the line start when the
  // line has no key at all.
  if (colon == 0) return problem(1, std::string(kExpected));
  if (colon == line.size() || line[colon] != ':') {
    // "name = A" stops at index 4 and is reported at column 5; a line that is all key characters
    // is reported at column 1.
    return problem(colon == line.size() ? 1 : static_cast<int>(colon) + 1, std::string(kExpected));
  }
  const std::string_view key = line.substr(0, colon);

  std::size_t first = colon + 1;
  while (first < line.size() && isSpace(line[first])) ++first;
  // Stopping at first keeps the length from wrapping when nothing but spaces follows the colon;
  // the value is then empty.
  std::size_t last = line.size();
  while (last > first && isSpace(line[last - 1])) --last;
  const std::string_view value = line.substr(first, last - first);
  const int valueColumn = static_cast<int>(first) + 1;
  // Tabs around the value are already trimmed, but one inside it is refused. This runs before the
  // key is looked at, so it holds for unknown keys too.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (isControl(value[i])) {
      return problem(valueColumn + static_cast<int>(i),
                     "control character " + quoteByte(value[i]) + " in a header value");
    }
  }

  if (key == "grid") {
    if (!value.empty()) return problem(valueColumn, "'grid:' takes no value; the grid starts on the next line");
    return {true, std::nullopt};
  }
  if (key == "name") {
    if (header.nameLine != 0) return problem(1, twice(key, header.nameLine));
    if (value.empty() || value.size() > kMaxNameBytes) {
      return problem(valueColumn, "the name must be 1 to 64 bytes long");
    }
    header.name = std::string(value);
    header.nameLine = lineNumber;
    return {};
  }
  if (key == "number") {
    if (header.numberLine != 0) return problem(1, twice(key, header.numberLine));
    const std::optional<int> number = levelNumber(value);
    if (!number) return problem(valueColumn, "the level number must be a whole number from 0 to 999");
    // Without an expected number, any number from 0 to 999 is accepted. The header is written only
    // after every check, so a refused line leaves it unchanged.
    if (expectedNumber && *number != *expectedNumber) {
      return problem(valueColumn, "level number " + std::to_string(*number) +
                                      " does not match the file name, which says " +
                                      std::to_string(*expectedNumber));
    }
    header.number = *number;
    header.numberLine = lineNumber;
    return {};
  }
  if (key == "cell") {
    if (header.cellLine != 0) return problem(1, twice(key, header.cellLine));
    const std::optional<float> size = cellSize(value);
    if (!size) return problem(valueColumn, "the cell size must be a number from 0.5 to 10");
    header.cellSize = *size;
    header.cellLine = lineNumber;
    return {};
  }
  // Caps the message length for an overlong key. The key holds only lowercase letters, digits and
  // '-', so it can be shown as it is.
  std::string shown(key.substr(0, kMaxQuotedKey));
  if (key.size() > kMaxQuotedKey) shown += "...";
  return problem(1, "unknown header key '" + shown + "'");
}

}  // namespace content
