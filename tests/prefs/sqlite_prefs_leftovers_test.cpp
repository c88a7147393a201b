// What a save may find beside it or inside it from somewhere else: a log ("-wal") left by a
// crash or come with a restored backup, and rows the game cannot read. Neither is taken on
// trust without a copy kept; and a clean shutdown leaves no log behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_prefs_store.h"
#include "log_lines.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::LogLines;
using prefs_test::RawDb;
using testsupport::TempFolder;

fs::path withSuffix(fs::path p, const char* suffix) {
  p += suffix;
  return p;
}

// Another save's log, as its connection left it: every commit in the log, none checkpointed.
std::string foreignLog(const fs::path& other) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES('Coin', 1, 5000)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string log = prefs_test::readFile(withSuffix(other, "-wal"));
  sqlite3_close(db);
  return log;
}

TEST(SqlitePrefsLeftovers, ACleanShutdownLeavesNoLog) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    engine::SqlitePrefsStore store(file, {});
    store.storeInt("Coin", 10);
    store.beginGroup();
    store.storeInt("Is2SkinSold", 2);
    store.endGroup();
    EXPECT_TRUE(fs::exists(withSuffix(file, "-wal"))) << "the store runs with a log";
  }
  EXPECT_FALSE(fs::exists(withSuffix(file, "-wal")));
  engine::SqlitePrefsStore again(file, {});
  EXPECT_EQ(again.loadInt("Coin"), 10);
  EXPECT_EQ(again.loadInt("Is2SkinSold"), 2);
}

TEST(SqlitePrefsLeftovers, ALogFoundAtStartIsCopiedAsideWithTheSaveBeforeItIsApplied) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    engine::SqlitePrefsStore store(file, {});
    store.storeInt("Coin", 10);
  }
  const std::string saveBefore = prefs_test::readFile(file);
  const std::string stray = foreignLog(tmp / "other.sqlite");
  ASSERT_FALSE(stray.empty());
  prefs_test::writeFile(withSuffix(file, "-wal"), stray);

  LogLines log;
  engine::SqlitePrefsStore store(file, log.sink());
  ASSERT_TRUE(log.has({"found", withSuffix(file, "-wal").string(), "copied the save and its log to"})) << log.joined();
  fs::path copy;
  for (const auto& entry : fs::directory_iterator(tmp.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite.before-log-") && !name.ends_with("-wal")) copy = entry.path();
  }
  ASSERT_FALSE(copy.empty()) << log.joined();
  EXPECT_TRUE(log.has({copy.string()})) << log.joined();
  EXPECT_EQ(prefs_test::readFile(copy), saveBefore);
  EXPECT_EQ(prefs_test::readFile(withSuffix(copy, "-wal")), stray);
}

TEST(SqlitePrefsLeftovers, AnUnreadableRowIsKeptAsideBeforeTheGameOverwritesIt) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    RawDb seed(file);
    seed.run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    seed.run("INSERT INTO prefs VALUES('Coin', 1, 9999999999)");   // past a 32-bit wallet
    seed.run("INSERT INTO prefs VALUES('highlevel', 1, 4321.0)");  // a float where an int belongs
    seed.run("INSERT INTO prefs VALUES('music', 2, 1065353216)");  // a good float
  }
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    LogLines log;
    engine::SqlitePrefsStore store(file, log.sink());
    if (start == 0) {
      EXPECT_TRUE(log.has({"\"Coin\"", "read as absent", "prefs_aside"})) << log.joined();
      EXPECT_TRUE(log.has({"\"highlevel\"", "read as absent", "prefs_aside"})) << log.joined();
      EXPECT_FALSE(store.contains("Coin"));
    }
    EXPECT_FALSE(store.contains("highlevel"));
    EXPECT_EQ(store.loadFloat("music"), 1.0f);
    store.storeInt("Coin", 0);  // the menu's next start writes a fresh wallet
  }
  RawDb check(file);
  EXPECT_EQ(check.run("SELECT value FROM prefs_aside WHERE key = 'Coin'"), "9999999999");
  EXPECT_EQ(check.run("SELECT value FROM prefs_aside WHERE key = 'highlevel'"), "4321.0");
  EXPECT_EQ(check.run("SELECT count(*) FROM prefs_aside"), "2") << "kept once, not once a start";
  EXPECT_EQ(check.run("SELECT count(*) FROM prefs_aside WHERE key = 'music'"), "0");
}

}  // namespace
