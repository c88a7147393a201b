// karvelo-run's command line: the store on disk, standard input, the trace, bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/command_line.h"

namespace {

namespace fs = std::filesystem;

// Calls the command line's entry point inside the test process, with string streams in place of
// the standard ones, and checks the exit code and the text written. The fixture gives a test its
// own temporary directory for scripts and stores, emptied before use and removed afterwards. Exit
// code 0 means the script held, 1 that a line failed, and 2 that the arguments could not be used.
struct Outcome {
  int code = 0;
  std::string out, err;
};

// The arguments leave out the program name, and stdinText is read only when a script is given as
// "-".
Outcome runWith(std::vector<std::string> args, const std::string& stdinText = "") {
  std::istringstream in(stdinText);
  std::ostringstream out, err;
  Outcome r;
  r.code = scenario::runCommandLine(args, in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  CommandLine() {
    // The test's name in the path keeps tests of this fixture out of each other's directories.
    dir_ = fs::temp_directory_path() / ("karvelo-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since an old store would change the results.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~CommandLine() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(CommandLine, DataDirKeepsTheStoreAcrossRuns) {
  const std::string data = (dir_ / "data").string();
  const std::string first = write("first.scn", "prefs int Coin 125\nprefs text Name \"Ka Ra\"\n");
  ASSERT_EQ(runWith({"--data-dir", data, first}).code, 0);
  const std::string second = write("second.scn", "expect prefs Coin int 125\nexpect prefs Name text \"Ka Ra\"\n");
  const Outcome again = runWith({"--data-dir", data, second});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_FALSE(fs::is_empty(data));
  // without it, every run starts from an empty store
  const Outcome fresh = runWith({second});
  EXPECT_EQ(fresh.code, 1);
  // Messages start with the script's path as it was given; for standard input that prefix is
  // "stdin".
  EXPECT_EQ(fresh.err, second + ":1: expected prefs Coin int 125 got absent\n");
}

TEST_F(CommandLine, DashReadsStandardInput) {
  const Outcome r = runWith({"-"}, "prefs int A 1\nexpect prefs A int 2\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "stdin:2: expected prefs A int 2 got int 1\n");
}

TEST_F(CommandLine, TraceEchoesLinesAndTheLog) {
  const Outcome r = runWith({"--trace", "-"}, "start\nprint log\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("> 1: start\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("> 2: print log\n"), std::string::npos) << r.out;
}

// The store opens before the first line runs; what it says then (here: a save that is not one,
// put aside) is in the trace too, before the first line.
TEST_F(CommandLine, TraceShowsWhatTheStoreSaidWhileItOpened) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  // The file must be in place before the run, because the store is opened ahead of the first
  // script line.
  std::ofstream(data / "prefs.sqlite") << "not a save at all, just text that fills more than a header would";
  const Outcome r = runWith({"--trace", "--data-dir", data.string(), "-"}, "start\n");
  // An unreadable save is reported but does not fail the run.
  EXPECT_EQ(r.code, 0) << r.err;
  const std::size_t aside = r.out.find("log: prefs: " + (data / "prefs.sqlite").string() + " could not be read");
  EXPECT_NE(aside, std::string::npos) << r.out;
  EXPECT_LT(aside, r.out.find("> 1: start\n")) << r.out;
}

TEST_F(CommandLine, BadArgumentsExitTwo) {
  // The cases are no script at all, an option without its value, an unknown option, and a script
  // that does not exist.
  EXPECT_EQ(runWith({}).code, 2);
  EXPECT_EQ(runWith({"--data-dir"}).code, 2);
  EXPECT_EQ(runWith({"--fast", "x.scn"}).code, 2);
  const Outcome missing = runWith({(dir_ / "none.scn").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

}  // namespace
