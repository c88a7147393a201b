// What the SQLite store does with its file on a good day: where it puts it, how it writes it.
#include <gtest/gtest.h>

#include "engine/prefs/sqlite_prefs_store.h"
#include "log_lines.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

using prefs_test::LogLines;
using prefs_test::RawDb;
using testsupport::TempFolder;

TEST(SqlitePrefsFile, CreatesItsFolderAndKeepsProgressAcrossRuns) {
  TempFolder tmp;
  const auto file = tmp / "data" / "karvelo" / "prefs.sqlite";
  LogLines log;
  {
    engine::SqlitePrefsStore store(file, log.sink());
    EXPECT_FALSE(store.inMemoryOnly());
    store.storeInt("Coin", 500);
    store.storeFloat("music", 0.25f);
    store.storeText("LastTimeClicked", "638400000000000000");
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  engine::SqlitePrefsStore again(file, log.sink());
  EXPECT_EQ(again.loadInt("Coin"), 500);
  EXPECT_EQ(again.loadFloat("music"), 0.25f);
  EXPECT_EQ(again.loadText("LastTimeClicked"), "638400000000000000");
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

// A store that returned is committed to the file, not held in some buffer of this process:
// another connection sees it while the store is still open, and the file is in WAL mode.
TEST(SqlitePrefsFile, EachStoreIsCommittedWhenItReturns) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  engine::SqlitePrefsStore store(file, {});
  RawDb raw(file);
  EXPECT_EQ(raw.run("PRAGMA journal_mode"), "wal");

  store.storeInt("Coin", 10);
  EXPECT_EQ(raw.run("SELECT count(*) FROM prefs WHERE key = 'Coin'"), "1");
  store.storeInt("Coin", 11);
  store.storeText("HasCoins", "2");
  EXPECT_EQ(raw.run("SELECT count(*) FROM prefs"), "2");
  store.erase("Coin");
  EXPECT_EQ(raw.run("SELECT count(*) FROM prefs WHERE key = 'Coin'"), "0");
  EXPECT_EQ(raw.run("PRAGMA integrity_check"), "ok");
}

TEST(SqlitePrefsFile, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  prefs_test::writeFile(file, "");
  LogLines log;
  {
    engine::SqlitePrefsStore store(file, log.sink());
    EXPECT_FALSE(store.inMemoryOnly());
    store.storeInt("Coin", 1);
  }
  EXPECT_TRUE(log.lines.empty()) << log.joined();
  EXPECT_EQ(engine::SqlitePrefsStore(file, {}).loadInt("Coin"), 1);
}

}  // namespace
