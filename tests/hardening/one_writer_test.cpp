// One save, one writer: two copies of the game on one save folder, as a desktop player can
// start them. The second refuses to start on it and writes nothing; the first keeps its
// coins; and once the first is gone, killed or not, the next copy starts on the save.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// karvelo-run on the folder with `script`; its output goes to files beside the script.
class Copy {
 public:
  Copy(const fs::path& work, const std::string& name, const fs::path& dataDir, const std::string& script)
      : out_(work / (name + ".out")), err_(work / (name + ".err")) {
    const fs::path file = work / (name + ".scn");
    std::ofstream(file) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {KARVELO_RUN_PATH, "--data-dir", dataDir.string(), file.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Copy() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }
  bool started() const { return pid_ > 0; }
  // The exit status, or -1 when it did not exit normally.
  int wait() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }
  std::string err() const { return readAll(err_); }

 private:
  pid_t pid_ = -1;
  fs::path out_, err_;
};

// The wallet as it is on disk, read beside the running game (the log lets readers in).
std::optional<std::int64_t> walletOnDisk(const fs::path& save) {
  sqlite3* db = nullptr;
  std::optional<std::int64_t> coins;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coin'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      coins = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return coins;
}

bool lockHeld(const fs::path& folder) {
  const int fd = ::open((folder / "prefs.lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

constexpr const char* kFirstCopy =
    "start\n"
    "call UIManager.GainBigCoins\n"
    "expect prefs Coin int 10000\n"
    "run 36000\n";  // idles in the menu far longer than the test takes; it is killed

TEST(OneWriter, SecondCopyRefusesTheSaveAndTheFirstKeepsItsCoins) {
  testsupport::TempFolder work("karvelo-one-writer");
  const fs::path save = work / "save";
  Copy first(work.path(), "first", save, kFirstCopy);
  ASSERT_TRUE(first.started());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!(lockHeld(save) && walletOnDisk(save / "prefs.sqlite") == 10000)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first copy never got its coins: " << first.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  Copy second(work.path(), "second", save, "start\ncall UIManager.GainBigCoins\nquit\n");
  EXPECT_EQ(second.wait(), 3) << second.err();
  EXPECT_NE(second.err().find("already running"), std::string::npos) << second.err();
  EXPECT_EQ(walletOnDisk(save / "prefs.sqlite"), 10000) << "the second copy wrote the first one's save";

  // Killed, the first copy leaves no lock that could keep the next one out.
  first.kill();
  Copy third(work.path(), "third", save, "start\nexpect prefs Coin int 10000\nquit\n");
  EXPECT_EQ(third.wait(), 0) << third.err();
}

}  // namespace
