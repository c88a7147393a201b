// The first failing line stops the script: exit 1 and one message naming what was expected
// and what was found.
#include "tests/runner/case_name.h"
#include "tests/runner/runner_fixture.h"

namespace {

// Runs scripts that fail at a known line and compares the message with what a script's author
// should read. The table puts start before its line, so the line under test is number 2, while the
// single tests write whole scripts of their own.
TEST_F(RunnerTest, AllHeldExitsZero) {
  EXPECT_EQ(run("start\nexpect scene-loads 1\nframe 3\nexpect scene-loads 1\n"), 0) << err();
  EXPECT_EQ(err(), "");
}

TEST_F(RunnerTest, FirstFailingExpectExitsOneAndStopsThere) {
  EXPECT_EQ(run("start\n\nexpect scene-loads 2   # wrong on purpose\nprefs int After 1\n"), 1);
  EXPECT_EQ(err(), "t.scn:3: expected scene-loads 2 got 1\n");
  // The line after the failure never ran, so its value was not stored.
  EXPECT_FALSE(game_.prefs().contains("After"));
}

struct FailCase {
  const char* line;
  const char* message;  // after "t.scn:2: "
};

class Failures : public RunnerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(Failures, SayWhatWasExpectedAndWhatWasThere) {
  const FailCase& c = GetParam();
  // rfind from position 0 can only match at the very start, so this is a "begins with" test.
  EXPECT_EQ(run(std::string("start\n") + c.line + "\n"), 1) << c.line;
  // what follows the message (lists of what was there) depends on the scene
  EXPECT_EQ(err().rfind(std::string("t.scn:2: ") + c.message, 0), 0u) << err();
}

// In these messages "got:" with a colon gives a reason why the line could not be carried out, and
// plain "got" gives the value found. The word expect is dropped from the echoed line, while other
// commands keep theirs.
INSTANTIATE_TEST_SUITE_P(
    Table, Failures,
    ::testing::Values(
        FailCase{"expect field NoSuchClass.Coins 20",
                 "expected field NoSuchClass.Coins 20 got: no live NoSuchClass (class not registered)"},
        FailCase{"expect prefs totalcoins int 20", "expected prefs totalcoins int 20 got absent"},
        FailCase{"expect timescale 0", "expected timescale 0 got 1"},
        FailCase{"expect log \"never written\"", "expected log \"never written\" got "},
        FailCase{"expect active /NoSuchRoot true", "expected active /NoSuchRoot true got: no root named NoSuchRoot"},
        FailCase{"shot level1.png", "expected shot level1.png got: shot needs the window: run it with karvelo --script"},
        FailCase{"start", "expected start got: the game is already running (quit first, or relaunch)"}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

TEST_F(RunnerTest, LinesThatNeedTheGameFailBeforeStart) {
  EXPECT_EQ(run("frame 2\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected frame 2 got: the game has not started (start it first)\n");
  EXPECT_EQ(run("expect active /Menu true\n"), 1);
  EXPECT_EQ(err(), "t.scn:1: expected active /Menu true got: the game has not started (start it first)\n");
}

TEST_F(RunnerTest, MessagesQuoteTextAsWritten) {
  // After the C++ escapes the script stores a "b", and the message escapes the inner quotes again,
  // just as a script would write them.
  EXPECT_EQ(run("prefs text Name \"a \\\"b\\\"\"\nexpect prefs Name text \"c\"\n"), 1);
  EXPECT_EQ(err(), "t.scn:2: expected prefs Name text \"c\" got text \"a \\\"b\\\"\"\n");
}

}  // namespace
