// Grouped writes land together: another reader of the file sees none of a group's writes
// until the outermost group ends, and a process killed inside a group leaves none of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/sqlite_prefs_store.h"
#include "temp_folder.h"

namespace {

using testsupport::TempFolder;

TEST(SqlitePrefsGroup, WritesOfAGroupAppearTogetherAtItsOutermostEnd) {
  TempFolder dir;
  const auto file = dir / "prefs.sqlite";
  engine::SqlitePrefsStore writer(file, [](std::string_view) {});
  writer.storeInt("Coin", 100);
  writer.beginGroup();
  writer.storeInt("Is3SkinSold", 3);
  writer.beginGroup();  // nested: only the outermost commits
  writer.storeInt("Coin", 40);
  writer.endGroup();
  {
    engine::SqlitePrefsStore reader(file, [](std::string_view) {});
    EXPECT_EQ(reader.loadInt("Coin"), 100);
    EXPECT_FALSE(reader.contains("Is3SkinSold"));
  }
  writer.endGroup();
  engine::SqlitePrefsStore reader(file, [](std::string_view) {});
  EXPECT_EQ(reader.loadInt("Coin"), 40);
  EXPECT_EQ(reader.loadInt("Is3SkinSold"), 3);
  // the writer's own view had the values all along
  EXPECT_EQ(writer.loadInt("Coin"), 40);
}

TEST(SqlitePrefsGroup, AKillInsideAGroupLeavesNoneOfItsWrites) {
  TempFolder dir;
  const auto file = dir / "prefs.sqlite";
  {
    engine::SqlitePrefsStore before(file, [](std::string_view) {});
    before.storeInt("Coin", 100);
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::SqlitePrefsStore store(file, [](std::string_view) {});
    store.beginGroup();
    store.storeInt("Is3SkinSold", 3);
    store.storeInt("Coin", 40);
    const char one = '1';
    if (write(ready[1], &one, 1) != 1) _exit(3);
    pause();  // killed here, inside the group
    _exit(0);
  }
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  engine::SqlitePrefsStore after(file, [](std::string_view) {});
  EXPECT_EQ(after.loadInt("Coin"), 100);
  EXPECT_FALSE(after.contains("Is3SkinSold"));
}

}  // namespace
