// When the disk will not take a save: the failure is logged with the keys, the game goes on with
// what it stored this run, and the file gets it at the next chance.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string_view>

#include "engine/prefs/sqlite_prefs_store.h"
#include "full_disk.h"
#include "log_lines.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

using prefs_test::LogLines;
using prefs_test::RawDb;
using testsupport::TempFolder;

TEST(SqlitePrefsFailure, AWriteTheFileRefusesIsKeptAndSavedAtTheNextWrite) {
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
      EXPECT_TRUE(log.has({"\"Coin\"", file.string(), "database is locked", "kept"})) << log.joined();
      EXPECT_EQ(log.lines.size(), 1u) << "one line for the spell of refusals, not one a write\n" << log.joined();
      EXPECT_TRUE(store.unsaved());
      EXPECT_EQ(store.loadInt("Coin"), 20);
      EXPECT_FALSE(store.contains("Restart"));
      other.run("ROLLBACK");
    }
    store.storeInt("HasCoins", 2);
    EXPECT_FALSE(store.unsaved());
    EXPECT_TRUE(log.has({"saved in", file.string(), "again"})) << log.joined();
  }
  // Everything the run stored survives it, the refused writes included.
  engine::SqlitePrefsStore again(file, {});
  EXPECT_EQ(again.loadInt("Coin"), 20);
  EXPECT_FALSE(again.contains("Restart"));
  EXPECT_EQ(again.loadInt("HasCoins"), 2);
}

// Storing the value the file already holds (the start writes back the wallet and the volumes it
// has just read) needs no transaction, so a busy file refuses nothing. Anything else is written:
// another value, another type, -0 for 0, a key whose row could not be read, and any store while
// refused changes wait, which carries them to the file.
TEST(SqlitePrefsFailure, AStoreOfTheValueTheFileHoldsNeedsNoWriteAndAnythingElseIsWritten) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    engine::SqlitePrefsStore seed(file, {});
    seed.storeInt("Coin", 10);
    seed.storeFloat("music", 0.0f);
    seed.storeText("LastTimeClicked", "639158040000000000");
    seed.storeInt("SFX", 1);
  }
  ASSERT_EQ(RawDb(file).run("UPDATE prefs SET type = 9 WHERE key = 'SFX'"), "");
  LogLines log;
  engine::SqlitePrefsStore store(file, log.sink());
  ASSERT_FALSE(store.contains("SFX"));
  log.lines.clear();
  RawDb other(file);
  ASSERT_EQ(other.run("BEGIN EXCLUSIVE"), "");
  store.storeInt("Coin", 10);
  store.storeFloat("music", 0.0f);
  store.storeText("LastTimeClicked", "639158040000000000");
  EXPECT_FALSE(store.unsaved());
  EXPECT_TRUE(log.lines.empty()) << log.joined();

  struct Case {
    const char* what;
    std::function<void(engine::SqlitePrefsStore&)> store;
  };
  const Case cases[] = {
      {"another value", [](engine::SqlitePrefsStore& s) { s.storeInt("Coin", 11); }},
      {"another type", [](engine::SqlitePrefsStore& s) { s.storeFloat("Coin", 10.0f); }},
      {"-0 for 0", [](engine::SqlitePrefsStore& s) { s.storeFloat("music", -0.0f); }},
      {"a row that could not be read", [](engine::SqlitePrefsStore& s) { s.storeInt("SFX", 1); }},
      {"a new key", [](engine::SqlitePrefsStore& s) { s.storeText("Name", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SqlitePrefsStore fresh(file, [](std::string_view) {});
    fresh.storeInt("Coin", 10);  // as in the file: nothing to write
    ASSERT_FALSE(fresh.unsaved());
    c.store(fresh);
    EXPECT_TRUE(fresh.unsaved());
  }
  // The store with a refused change left waiting: a store of a value the file holds carries it.
  store.storeInt("Coin", 12);
  ASSERT_TRUE(store.unsaved());
  other.run("ROLLBACK");
  store.storeFloat("music", 0.0f);
  EXPECT_FALSE(store.unsaved());
  EXPECT_EQ(RawDb(file).run("SELECT value FROM prefs WHERE key = 'Coin'"), "12");
}

// Between frames the store tries again without waiting: a frame is never held up by a file
// that is still busy.
TEST(SqlitePrefsFailure, ARetryBetweenFramesDoesNotWaitForABusyFile) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  engine::SqlitePrefsStore store(file, [](std::string_view) {});
  {
    RawDb other(file);
    ASSERT_EQ(other.run("BEGIN EXCLUSIVE"), "");
    store.storeInt("Coin", 30);
    ASSERT_TRUE(store.unsaved());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.retryPending(false));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    other.run("ROLLBACK");
  }
  EXPECT_TRUE(store.retryPending(false));
  EXPECT_FALSE(store.unsaved());
  EXPECT_EQ(RawDb(file).run("SELECT value FROM prefs WHERE key = 'Coin'"), "30");
}

// A lock another process lets go of within the busy wait costs nothing: the write waits for it
// and lands, without a refusal.
TEST(SqlitePrefsFailure, ALockHeldBrieflyByAnotherProcessLosesNothing) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  LogLines log;
  engine::SqlitePrefsStore store(file, log.sink());
  store.storeInt("Coin", 1);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('Other', 1, 7)", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      _exit(3);
    const char one = '1';
    if (write(ready[1], &one, 1) != 1) _exit(4);
    usleep(100'000);  // half the store's busy wait
    _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 5);
  }
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  store.storeInt("Coin", 2);
  store.beginGroup();
  store.storeInt("Is3SkinSold", 3);
  store.storeInt("Coin", 0);
  store.endGroup();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(store.unsaved());
  EXPECT_TRUE(log.lines.empty()) << log.joined();
  RawDb check(file);
  EXPECT_EQ(check.run("SELECT value FROM prefs WHERE key = 'Coin'"), "0");
  EXPECT_EQ(check.run("SELECT value FROM prefs WHERE key = 'Is3SkinSold'"), "3");
  EXPECT_EQ(check.run("SELECT value FROM prefs WHERE key = 'Other'"), "7");
}

// The disk fills and empties around the writes of a purchase: the item and its price reach
// the file together or not at all, and a later write never lands before them.
TEST(SqlitePrefsFailure, AGroupRefusedByAFullDiskLandsWholeOnceThereIsRoom) {
  testsupport::FullDisk::install();
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  LogLines log;
  engine::SqlitePrefsStore store(file, log.sink());
  store.storeInt("Coin", 100);
  auto onDisk = [&file](const char* key) {
    return RawDb(file).run(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
  };

  testsupport::FullDisk::setFull(true);
  store.beginGroup();
  store.storeInt("Is3SkinSold", 3);
  store.storeInt("Coin", 40);
  store.endGroup();
  EXPECT_TRUE(store.unsaved());
  EXPECT_TRUE(log.has({"failed", "kept"})) << log.joined();
  store.storeInt("isEquipped", 3);  // still full
  testsupport::FullDisk::setFull(false);
  EXPECT_EQ(onDisk("Coin"), "100");
  EXPECT_EQ(onDisk("Is3SkinSold"), "");
  EXPECT_EQ(onDisk("isEquipped"), "");

  EXPECT_TRUE(store.retryPending(true));
  EXPECT_EQ(onDisk("Coin"), "40");
  EXPECT_EQ(onDisk("Is3SkinSold"), "3");
  EXPECT_EQ(onDisk("isEquipped"), "3");
}

// What the file still refuses when the game closes is said, not silently dropped.
TEST(SqlitePrefsFailure, ChangesStillRefusedAtCloseAreLogged) {
  testsupport::FullDisk::install();
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  LogLines log;
  {
    engine::SqlitePrefsStore store(file, log.sink());
    testsupport::FullDisk::setFull(true);
    store.storeInt("Coin", 5);
    log.lines.clear();
  }
  testsupport::FullDisk::setFull(false);
  EXPECT_TRUE(log.has({"\"Coin\"", "could not be saved", "before the game closed"})) << log.joined();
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
