// The "key: value" lines above a level's grid. Used by the parser only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace content {

struct LevelHeader {
  std::string name;
  int nameLine = 0;  // 0 until the line is read
  int number = 0;
  int numberLine = 0;
  float cellSize = 2.0f;
  int cellLine = 0;
};

// A fault on the line being read, at a column counted from 1.
struct LineProblem {
  int column = 1;
  std::string message;
};

struct HeaderLineOutcome {
  bool gridStarts = false;  // the line was "grid:"
  std::optional<LineProblem> problem;
};

// Reads one header line (without its line break) into `header`: an entry, a blank line, a
// ';' comment or the "grid:" line that ends the header.
HeaderLineOutcome readHeaderLine(std::string_view line, int lineNumber, LevelHeader& header, std::optional<int> expectedNumber);

// How a byte is quoted in messages: 'x' when printable, byte 0x1F otherwise.
std::string quoteByte(char byte);

}  // namespace content
