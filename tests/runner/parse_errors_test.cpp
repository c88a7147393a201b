// A line the runner cannot read stops the script before anything runs: exit 2, SCRIPT:LINE.
#include "tests/runner/case_name.h"
#include "tests/runner/runner_fixture.h"

namespace {

// Feeds the runner scripts holding one unreadable line and checks that the whole script is
// refused. Each table row pairs such a line with a fragment of the expected message; the
// parameterized test wraps it in readable lines and then looks at the exit code, the error text
// and the game's state. A separate test pins the full message for an unclosed quote.
struct BadLine {
  const char* line;
  const char* says;
};

// RunnerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ParseErrors : public RunnerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ParseErrors, ExitTwoBeforeAnythingRuns) {
  const BadLine& c = GetParam();
  // the bad line is line 4; the lines before it would start the game and store a key
  const int code = run(std::string("# set-up\nprefs int Before 1\n\n") + c.line + "\nstart\n");
  EXPECT_EQ(code, 2) << c.line;
  EXPECT_EQ(err().rfind("t.scn:4: ", 0), 0u) << err();
  EXPECT_NE(err().find(c.says), std::string::npos) << c.line << " said: " << err();
  EXPECT_FALSE(game_.prefs().contains("Before"));
  EXPECT_FALSE(game_.running());
}

// Numeric rows sit just past a limit or far beyond it: 3000000000 exceeds the 32-bit maximum of
// 2147483647, and 1.5 lies outside -1..1. The quoted "start" row shows that quoting stops a word
// from being taken as a command.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseErrors,
    ::testing::Values(
        BadLine{"frobnicate 3", "unknown command frobnicate"}, BadLine{"expect colour /UI red", "unknown expect colour"},
        BadLine{"\"start\"", "unknown command"}, BadLine{"frame x", "expected a count"}, BadLine{"frame -1", "expected a count"},
        BadLine{"frame 1 2", "frame takes 0 to 1 arguments, got 2"}, BadLine{"run", "run takes 1 argument, got 0"},
        BadLine{"dt 0", "above 0"}, BadLine{"stick 1.5 0", "-1..1"}, BadLine{"key space", "expected escape"},
        BadLine{"net maybe", "expected on|off"}, BadLine{"ads show later", "complete|skip|fail"},
        BadLine{"os windows", "android|ios|linux"}, BadLine{"clock yesterday", "ticks"},
        BadLine{"clock 99999999999999999999999", "out of range"}, BadLine{"prefs int Coin 3000000000", "32-bit"},
        BadLine{"prefs float Coin ten", "expected a number"}, BadLine{"expect prefs Coin int", "takes one value"},
        BadLine{"expect prefs Coin absent 0", "nothing follows absent"},
        BadLine{"expect prefs Coin bool 1", "int, float, text or absent"},
        BadLine{"expect active Menu true", "a path starts with /NAME or @Class.field"},
        BadLine{"expect active /Menu yes", "expected true or false"}, BadLine{"expect active /Menu//0 true", "empty step"},
        BadLine{"expect exists /Box/tag:coin true", "expected tag:TAG#K"},
        BadLine{"expect exists @UIManager.skins[x] true", "Class.name[index]"},
        BadLine{"call PlayLevel 3", "expected Class.name"}, BadLine{"set GameManager.Stars[0] 1", "set takes no index"},
        BadLine{"expect anim /P Blend maybe", "set|unset"}, BadLine{"expect audio /P loud", "playing|paused|stopped"},
        BadLine{"expect ad-requests video 1", "banner|interstitial|rewarded"},
        BadLine{"expect position /P 1 2", "takes 4 arguments"}, BadLine{"shot", "shot takes 1 argument"}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

TEST_F(RunnerTest, UnclosedQuoteIsAParseErrorOnItsLine) {
  EXPECT_EQ(run("start\nexpect text /UI \"Coins\n"), 2);
  // The column counts from 1: "expect text /UI " fills columns 1 to 16, so the opening quote is at
  // 17.
  EXPECT_EQ(err(), "t.scn:2: unterminated quote at column 17\n");
}

}  // namespace
