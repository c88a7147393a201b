// The words of a line: quoting, escapes, comments.
#include <gtest/gtest.h>

#include "tests/runner/case_name.h"

#include "app/runner/script.h"

namespace {

// Pins down how script text becomes words and numbered lines. The table test compares each word's
// text and quoted flag with the expected lists, and the plain tests cover the raw spelling,
// refused quoting and the reading of a whole script. The flag lets later stages tell a quoted word
// from a bare one with the same text.
struct WordsCase {
  const char* line;
  std::vector<std::string> texts;
  std::vector<bool> quoted;
};

class Words : public ::testing::TestWithParam<WordsCase> {};

TEST_P(Words, SplitAsWritten) {
  const WordsCase& c = GetParam();
  std::vector<scenario::Token> words;
  std::string error;
  ASSERT_TRUE(scenario::tokenize(c.line, words, error)) << error;
  // Fatal, since the loop indexes the expected lists by word number. Each row must also give as
  // many quoted flags as texts.
  ASSERT_EQ(words.size(), c.texts.size()) << c.line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i].text, c.texts[i]) << c.line << " word " << i;
    EXPECT_EQ(words[i].quoted, c.quoted[i]) << c.line << " word " << i;
  }
}

// A # opens a comment only where a word could begin: tag:coin#0 keeps its own, and so does quoted
// text. Quotes covering just part of a word still mark the whole word as quoted. Outside quotes a
// backslash is an ordinary character, and a trailing carriage return is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, Words,
    ::testing::Values(
        WordsCase{"frame 60", {"frame", "60"}, {false, false}},
        WordsCase{
            "  expect\ttext   /UI \"Hello world\"  ", {"expect", "text", "/UI", "Hello world"}, {false, false, false, true}},
        WordsCase{R"(prefs text K "say \"hi\"")", {"prefs", "text", "K", "say \"hi\""}, {false, false, false, true}},
        WordsCase{R"(x "back\\slash")", {"x", "back\\slash"}, {false, true}},
        WordsCase{R"(x "two\nlines")", {"x", "two\nlines"}, {false, true}}, WordsCase{R"(x "")", {"x", ""}, {false, true}},
        WordsCase{"frame 3 # three frames", {"frame", "3"}, {false, false}}, WordsCase{"# a whole comment", {}, {}},
        WordsCase{"expect exists @GameManager.levels/3/tag:coin#0 true",
                  {"expect", "exists", "@GameManager.levels/3/tag:coin#0", "true"},
                  {false, false, false, false}},
        WordsCase{R"(x "a # not a comment" y)", {"x", "a # not a comment", "y"}, {false, true, false}},
        WordsCase{R"(press /"Main Camera"/0)", {"press", "/Main Camera/0"}, {false, true}},
        WordsCase{"x a\\b", {"x", "a\\b"}, {false, false}}, WordsCase{"crlf\r", {"crlf"}, {false}}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

TEST(Words, RawKeepsTheQuotesForPaths) {
  std::vector<scenario::Token> words;
  std::string error;
  ASSERT_TRUE(scenario::tokenize(R"(press /"Main Camera"/0)", words, error));
  // The text form has lost its quotes, so only raw still shows that Main Camera was quoted as a
  // single step.
  EXPECT_EQ(words[1].raw, R"(/"Main Camera"/0)");
}

TEST(Words, BadQuotingIsRefused) {
  struct Bad {
    const char* line;
    const char* says;
  };
  // In the last case the backslash is the final character, with nothing after it to escape, so the
  // quote counts as never closed.
  for (const Bad& b : {Bad{R"(expect text /UI "open)", "unterminated quote"}, Bad{R"(x "tab\t")", "unknown escape \\t"},
                       Bad{R"(x "ends in \)", "unterminated quote"}}) {
    std::vector<scenario::Token> words;
    std::string error;
    EXPECT_FALSE(scenario::tokenize(b.line, words, error)) << b.line;
    EXPECT_NE(error.find(b.says), std::string::npos) << b.line << " said: " << error;
  }
}

TEST(Script, KeepsLineNumbersAndDropsEmptyLines) {
  scenario::ParseError e;
  const auto script = scenario::readScript("# heading\n\nstart\n   \nframe 2 # two\n\"unclosed\n", "t.scn", e);
  EXPECT_FALSE(script);
  EXPECT_EQ(e.line, 6);
  // This text has no final newline, and its last line must be read all the same.
  const auto good = scenario::readScript("# heading\n\nstart\n   \nframe 2 # two", "t.scn", e);
  ASSERT_TRUE(good);
  ASSERT_EQ(good->lines.size(), 2u);
  EXPECT_EQ(good->lines[0].number, 3);
  EXPECT_EQ(good->lines[1].number, 5);
  EXPECT_EQ(good->lines[1].text(), "frame 2");
}

}  // namespace
