// `karvelo --script`: the real executable runs a scenario in its window and `shot` writes the
// frame as a PNG; a shot that cannot be written fails the script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "picture.h"

// Starts the built executable as a child process on a scenario script and judges it from outside:
// by its exit code, its standard error and the PNG it leaves behind. The fixture gives every test
// an empty folder, and the helper makes that folder the child's working directory, so a relative
// shot path in a script lands where the test looks for it. The child's output goes to files, which
// are read once the child has ended.
extern char** environ;

namespace desktop_test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the process could not be started; a child that ran gives 0 or more, so the two
  // cannot be confused.
  int exitCode = -1;
  std::string err;
};

// karvelo --script SCRIPT, in `folder` (where relative shots land), its output kept apart.
Outcome karvelo(const std::string& script, const fs::path& folder) {
  const std::string exe = KARVELO_EXE;
  const std::string path = std::string(DESKTOP_SCRIPTS) + "/" + script;
  const std::string errFile = (folder / "stderr.txt").string(), outFile = (folder / "stdout.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes the directory in the child alone; the test process keeps its own.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // argv wants writable char pointers, so the arguments live in local strings that outlast the
  // spawn call; the null ends the list.
  std::string a0 = exe, a1 = "--script", a2 = path;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  pid_t pid = 0;
  Outcome run;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = "could not start " + exe;
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal counts as 128 plus the signal, as in a shell: an abort (6) gives
  // 134, which cannot pass for the exit code 1 of a failed script.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(errFile);
  std::ostringstream all;
  all << in.rdbuf();
  run.err = all.str();
  return run;
}

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the name, so leftovers are removed before the folder is made.
    folder_ = fs::path(::testing::TempDir()) / ("karvelo-script-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(Script, ShotWritesTheWindowsFrameAsAPng) {
  const Outcome run = karvelo("level_shot.scn", folder_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path png = folder_ / "level.png";
  ASSERT_TRUE(fs::exists(png)) << "no " << png;

  Picture shot;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, so the buffer is width *
  // height * 4 bytes; `channels` only receives the file's own count.
  stbi_uc* pixels = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << png << " is not a PNG: " << stbi_failure_reason();
  shot.rgba.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 4);
  stbi_image_free(pixels);
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 720);
  // a level in the dark with its HUD: mostly dark, with bright controls on it
  EXPECT_GT(shot.meanLuminance(), 5) << "the shot is black";
  EXPECT_LT(shot.meanLuminance(), 120);
  // The mean alone would accept an even grey of 60; the deviation asks for contrast as well.
  EXPECT_GT(shot.luminanceDeviation(), 10) << "the shot is one flat colour";
}

TEST_F(Script, ShotThatCannotBeWrittenFailsItsLine) {
  const Outcome run = karvelo("unwritable_shot.scn", folder_);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("unwritable_shot.scn:4:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("could not write no-such-folder/menu.png"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace desktop_test
