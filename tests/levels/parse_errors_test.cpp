// Level files the parser must refuse, each with the place and words a designer needs to fix it.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <variant>

#include "content/level_format/level_parser.h"

namespace {

using content::LevelParse;
using content::ParseError;

// One row of the table: the text to parse and the exact place and words the parser must answer
// with. The label also becomes part of the test's name, so it must stay unique once its spaces and
// punctuation turn into underscores.
struct BadLevel {
  const char* label;
  // A std::string rather than a char pointer, because some rows hold zero bytes that would
  // otherwise end the text early.
  std::string text;
  int line;
  // Counted in bytes from 1: the two-byte character in the 'high byte' row is reported at column
  // 5, where its first byte 0xC3 stands.
  int column;
  std::string message;
  // Left empty, the row sets no number to compare with; the mismatch row sets it to 2 against the
  // header's 1.
  std::optional<int> expectedNumber = std::nullopt;
};

// Must stay above kBadLevels: that table joins these strings while it is initialised, and globals
// in one source file are initialised in order of definition.
const std::string kHeader = "name: Test\nnumber: 1\ngrid:\n";  // the grid starts on line 4
const std::string kRows = "#####\n#S.G#\n#####\n";

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string kExpectedHeader = "expected 'key: value', a ';' comment or 'grid:'";

// A wrong symbol is reported where it stands, while a missing start, goal or header is reported at
// the 'grid:' line. A bad value is located after the spaces behind the colon: two spaces before
// 'big' give column 8, one before 'nan' gives 7. Texts with zero bytes need their explicit length,
// and the first garbage literal is split because the E would be read as part of the hex escape.
const BadLevel kBadLevels[] = {
    {"unknown symbol", kHeader + "############\n#S........G#\n#..........#\n#..........Q\n", 7, 12, "unknown symbol 'Q'"},
    {"no start", kHeader + "#####\n#..G#\n#####\n", 3, 1, "no start 'S' in the grid"},
    {"no goal", kHeader + "#####\n#S..#\n#####\n", 3, 1, "no goal 'G' in the grid"},
    {"two starts", kHeader + "#####\n#S.G#\n#.S.#\n", 6, 3, "second start 'S'; the first is at line 5, column 2"},
    {"two goals", kHeader + "#####\n#S.G#\n#G..#\n", 6, 2, "second goal 'G'; the first is at line 5, column 4"},
    {"header line without a colon", "name Tutorial\nnumber: 0\ngrid:\n" + kRows, 1, 5, kExpectedHeader},
    {"header line with a bad key", "name: T\nNumber: 1\ngrid:\n" + kRows, 2, 1, kExpectedHeader},
    {"unknown header key", "name: T\nnumber: 1\nsize: 3\ngrid:\n" + kRows, 3, 1, "unknown header key 'size'"},
    {"header given twice", "name: T\nnumber: 1\nname: U\ngrid:\n" + kRows, 3, 1,
     "header 'name' given twice; the first is at line 1"},
    {"cell size not a number", "name: T\nnumber: 1\ncell:  big\ngrid:\n" + kRows, 3, 8,
     "the cell size must be a number from 0.5 to 10"},
    {"cell size not a number at all", "name: T\nnumber: 1\ncell: nan\ngrid:\n" + kRows, 3, 7,
     "the cell size must be a number from 0.5 to 10"},
    {"cell size too small", "name: T\nnumber: 1\ncell: 0.1\ngrid:\n" + kRows, 3, 7,
     "the cell size must be a number from 0.5 to 10"},
    {"level number out of range", "name: T\nnumber: 1000\ngrid:\n" + kRows, 2, 9,
     "the level number must be a whole number from 0 to 999"},
    {"level number not the file's", kHeader + kRows, 2, 9, "level number 1 does not match the file name, which says 2", 2},
    {"empty name", "name:\nnumber: 1\ngrid:\n" + kRows, 1, 6, "the name must be 1 to 64 bytes long"},
    {"control byte in the name", "name: Te\x01st\nnumber: 1\ngrid:\n" + kRows, 1, 9,
     "control character byte 0x01 in a header value"},
    {"missing name", "number: 1\ngrid:\n" + kRows, 2, 1, "missing header 'name'"},
    {"missing number", "name: T\n\n; a comment\ngrid:\n" + kRows, 4, 1, "missing header 'number'"},
    {"grid line with a value", "name: T\nnumber: 1\ngrid: 5x5\n" + kRows, 3, 7,
     "'grid:' takes no value; the grid starts on the next line"},
    {"no grid line", "name: T\nnumber: 1\n", 2, 1, "no 'grid:' line after the header"},
    {"empty grid", kHeader + "\n   \n\n", 3, 1, "empty grid"},
    {"empty file", "", 1, 1, "empty file"},
    {"file of blank lines", "\n \r\n\t\n", 1, 1, "empty file"},
    {"tutorial coin outside level 0", kHeader + "#####\n#StG#\n#####\n", 5, 3, "the tutorial coin 't' belongs in level 0 only"},
    {"two tutorial coins", "name: T\nnumber: 0\ngrid:\n#####\n#StG#\n#t..#\n", 6, 2,
     "second tutorial coin 't'; the first is at line 5, column 3"},
    {"tab in the grid", kHeader + "#####\n#S\tG#\n", 5, 3, "unknown symbol (tab)"},
    {"row too wide", kHeader + "#S.G" + repeated(".", 197) + "\n", 4, 201, "row wider than 200 cells"},
    {"too many rows", kHeader + "#S.G#\n" + repeated("#...#\n", 200), 204, 1, "more than 200 rows"},
    {"hole rows count towards the limit", kHeader + "#S.G#\n" + repeated("\n", 199) + "#...#\n", 204, 1, "more than 200 rows"},
    {"binary garbage",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0:\xff\xfe",
                 13),
     1, 1, kExpectedHeader},
    {"binary garbage in the grid", kHeader + std::string("#S.G#\n#\0\xff", 9), 5, 2, "unknown symbol byte 0x00"},
    {"high byte in the grid", kHeader + "#S.G\xc3\xa9#\n", 4, 5, "unknown symbol byte 0xC3"},
};

// Keeps the test names and failure lines readable.
void PrintTo(const BadLevel& bad, std::ostream* out) { *out << bad.label; }

class ParseErrors : public testing::TestWithParam<BadLevel> {};

TEST_P(ParseErrors, PointAtTheFault) {
  const BadLevel& bad = GetParam();
  const LevelParse parsed = content::parseLevel(bad.text, "level_test.txt", bad.expectedNumber);
  // Null when the parser accepted the text, so the check below must end the test before error is
  // read.
  const ParseError* error = std::get_if<ParseError>(&parsed);
  ASSERT_NE(error, nullptr) << "accepted: " << bad.label;
  EXPECT_EQ(error->file, "level_test.txt");
  EXPECT_EQ(error->line, bad.line);
  EXPECT_EQ(error->column, bad.column);
  EXPECT_EQ(error->message, bad.message);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseErrors, testing::ValuesIn(kBadLevels), [](const testing::TestParamInfo<BadLevel>& info) {
  std::string name;
  for (const char* c = info.param.label; *c != '\0'; ++c) {
    // isalnum is undefined for negative values, which a plain char may hold.
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
});

TEST(ParseErrorText, OversizeTextIsRefusedBeforeReading) {
  // A good level followed by as many spaces as the limit allows bytes, so the text is over the
  // limit by the 45 bytes of header and rows.
  const std::string text = kHeader + kRows + std::string(content::kMaxLevelFileBytes, ' ');
  const LevelParse parsed = content::parseLevel(text, "big.txt");
  const ParseError* error = std::get_if<ParseError>(&parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 0);
  EXPECT_EQ(content::describe(*error), "big.txt: file larger than 262144 bytes");
}

TEST(ParseErrorText, DescribeGivesFileLineAndColumn) {
  EXPECT_EQ(content::describe({"levels/level_03.txt", 7, 12, "unknown symbol 'Q'"}),
            "levels/level_03.txt:7:12: unknown symbol 'Q'");
  EXPECT_EQ(content::describe({"levels/level_05.txt", 0, 0, "missing level file"}), "levels/level_05.txt: missing level file");
}

}  // namespace
