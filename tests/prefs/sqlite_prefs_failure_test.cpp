// When the disk will not take a save: the failure is logged with the key, and the game goes on
// with what it stored this run.
#include <gtest/gtest.h>

#include "engine/prefs/sqlite_prefs_store.h"
#include "log_lines.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

using prefs_test::LogLines;
using prefs_test::RawDb;
using testsupport::TempFolder;

TEST(SqlitePrefsFailure, AWriteTheFileRefusesIsLoggedAndKeptForTheRun) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  LogLines log;
  {
    engine::SqlitePrefsStore store(file, log.sink());
    store.storeInt("Coin", 10);
    store.storeInt("Restart", 0);
    {
      // Another writer holds the file past the store's busy wait.
      RawDb other(file);
      ASSERT_EQ(other.run("BEGIN EXCLUSIVE"), "");
      store.storeInt("Coin", 20);
      store.erase("Restart");
      EXPECT_TRUE(log.has({"storing", "\"Coin\"", file.string(), "database is locked"})) << log.joined();
      EXPECT_TRUE(log.has({"erasing", "\"Restart\"", "database is locked"})) << log.joined();
      EXPECT_EQ(store.loadInt("Coin"), 20);
      EXPECT_FALSE(store.contains("Restart"));
      other.run("ROLLBACK");
    }
    store.storeInt("HasCoins", 2);
    EXPECT_EQ(log.lines.size(), 2u) << log.joined();
  }
  // Only what the file took survives the run.
  engine::SqlitePrefsStore again(file, {});
  EXPECT_EQ(again.loadInt("Coin"), 10);
  EXPECT_TRUE(again.contains("Restart"));
  EXPECT_EQ(again.loadInt("HasCoins"), 2);
}

TEST(SqlitePrefsFailure, NoUsableFolderMeansAStoreInMemoryForTheRun) {
  TempFolder tmp;
  // A plain file where the data folder should be: nothing can be created under it, not even by
  // root, for whom permission bits mean nothing.
  const auto blocker = tmp / "data";
  prefs_test::writeFile(blocker, "not a folder");
  const auto file = blocker / "karvelo" / "prefs.sqlite";

  LogLines log;
  engine::SqlitePrefsStore store(file, log.sink());
  EXPECT_TRUE(store.inMemoryOnly());
  EXPECT_TRUE(log.has({"cannot open a store at", file.string(), "in memory"})) << log.joined();
  const auto linesAtOpen = log.lines.size();

  store.storeInt("Coin", 3);
  store.storeFloat("music", 0.5f);
  store.storeText("LastTimeClicked", "1");
  store.storeInt("Restart", 0);
  store.erase("Restart");
  EXPECT_EQ(store.loadInt("Coin"), 3);
  EXPECT_EQ(store.loadFloat("music"), 0.5f);
  EXPECT_EQ(store.loadText("LastTimeClicked"), "1");
  EXPECT_FALSE(store.contains("Restart"));
  EXPECT_EQ(log.lines.size(), linesAtOpen) << "a store in memory has nothing more to report";
  EXPECT_EQ(prefs_test::readFile(blocker), "not a folder");
}

// A file another process holds locked is not a bad file: moving it aside would hide the
// player's progress for good over a moment's lock.
TEST(SqlitePrefsFailure, AFileLockedAtOpenIsLeftAloneNotMovedAside) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    RawDb seed(file);
    seed.run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    seed.run("INSERT INTO prefs VALUES('Coin', 1, 900)");
  }
  LogLines log;
  {
    RawDb other(file);  // rollback journal: an exclusive lock keeps readers out too
    ASSERT_EQ(other.run("BEGIN EXCLUSIVE"), "");
    engine::SqlitePrefsStore store(file, log.sink());
    EXPECT_TRUE(store.inMemoryOnly());
    EXPECT_TRUE(log.has({"database is locked", "in memory"})) << log.joined();
    EXPECT_FALSE(log.has({"moved it aside"})) << log.joined();
    other.run("ROLLBACK");
  }
  engine::SqlitePrefsStore again(file, {});
  EXPECT_FALSE(again.inMemoryOnly());
  EXPECT_EQ(again.loadInt("Coin"), 900);
}

}  // namespace
