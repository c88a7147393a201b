// The first write of a run: the save opens without preparing its writes, so the first store,
// erase or group after a start is where they are prepared. It lands like any later one, and a
// file that refuses it is reported and caught up with like any later refusal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/prefs/sqlite_prefs_store.h"
#include "full_disk.h"
#include "log_lines.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::LogLines;
using prefs_test::RawDb;
using testsupport::FullDisk;
using testsupport::TempFolder;

std::string onDisk(const fs::path& file, const std::string& key) {
  return RawDb(file).run("SELECT value FROM prefs WHERE key = '" + key + "'");
}

// The saves a start may find: none, one this game wrote, one whose table another program made
// to the same shape.
struct SaveCase {
  const char* name;
  std::function<void(const fs::path&)> seed;
};

const SaveCase kSaves[] = {
    {"a fresh save", [](const fs::path&) {}},
    {"a save the game wrote",
     [](const fs::path& file) {
       engine::SqlitePrefsStore seed(file, {});
       seed.storeInt("Coin", 100);
       seed.storeInt("MenuReturn", 1);
     }},
    {"a save whose table another program made",
     [](const fs::path& file) {
       RawDb seed(file);
       seed.run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
       seed.run("INSERT INTO prefs VALUES('Coin', 1, 100)");
       seed.run("INSERT INTO prefs VALUES('MenuReturn', 1, 1)");
     }},
};

// Each way a run's first write can come, and what the file holds after it.
struct FirstWrite {
  const char* name;
  std::function<void(engine::SqlitePrefsStore&)> write;
  const char* coin;        // the value of "Coin" in the file after it
  const char* menuReturn;  // of "MenuReturn": "" when absent
  const char* skin;        // of "Is3SkinSold"
};

const FirstWrite kFirstWrites[] = {
    {"a store", [](engine::SqlitePrefsStore& s) { s.storeInt("Coin", 40); }, "40", nullptr, ""},
    {"an erase", [](engine::SqlitePrefsStore& s) { s.erase("MenuReturn"); }, nullptr, "", ""},
    {"a group",
     [](engine::SqlitePrefsStore& s) {
       s.beginGroup();
       s.storeInt("Is3SkinSold", 3);
       s.storeInt("Coin", 40);
       s.erase("MenuReturn");
       s.endGroup();
     },
     "40", "", "3"},
};

TEST(SqlitePrefsFirstWrite, LandsOnEverySaveAStartMayFind) {
  for (const SaveCase& save : kSaves) {
    for (const FirstWrite& first : kFirstWrites) {
      SCOPED_TRACE(std::string(save.name) + ", " + first.name);
      TempFolder tmp;
      const auto file = tmp / "prefs.sqlite";
      save.seed(file);
      const std::string coinBefore = fs::exists(file) ? onDisk(file, "Coin") : "";
      const std::string menuReturnBefore = fs::exists(file) ? onDisk(file, "MenuReturn") : "";
      LogLines log;
      {
        engine::SqlitePrefsStore store(file, log.sink());
        ASSERT_FALSE(store.inMemoryOnly()) << log.joined();
        first.write(store);
        EXPECT_FALSE(store.unsaved());
        // In the file while the store is still open: committed when the write returned.
        EXPECT_EQ(onDisk(file, "Coin"), first.coin ? first.coin : coinBefore);
        EXPECT_EQ(onDisk(file, "MenuReturn"), first.menuReturn ? first.menuReturn : menuReturnBefore);
        EXPECT_EQ(onDisk(file, "Is3SkinSold"), first.skin);
        // The statements prepared by the first write serve the next ones.
        store.storeInt("Coin", 41);
        store.erase("Is3SkinSold");
        EXPECT_FALSE(store.unsaved());
        EXPECT_EQ(onDisk(file, "Coin"), "41");
        EXPECT_EQ(onDisk(file, "Is3SkinSold"), "");
      }
      EXPECT_TRUE(log.lines.empty()) << log.joined();
      EXPECT_EQ(engine::SqlitePrefsStore(file, {}).loadInt("Coin"), 41);
    }
  }
}

// How a file can refuse the first write after a start that read it well, and how it is made to
// take writes again.
struct Refusal {
  const char* name;
  const char* error;  // in SQLite's words, as the log line gives it
  std::function<void(const fs::path&)> refuse;
  std::function<void(const fs::path&)> mend;
};

const Refusal kRefusals[] = {
    {"a full disk", "database or disk is full", [](const fs::path&) { FullDisk::setFull(true); },
     [](const fs::path&) { FullDisk::setFull(false); }},
    {"a disk gone read-only", "disk I/O error",
     [](const fs::path&) {
       FullDisk::refuseWith(SQLITE_IOERR_WRITE);
       FullDisk::setFull(true);
     },
     [](const fs::path&) {
       FullDisk::setFull(false);
       FullDisk::refuseWith(SQLITE_FULL);
     }},
    {"its table dropped by another program", "no such table: prefs",
     [](const fs::path& file) { ASSERT_EQ(RawDb(file).run("DROP TABLE prefs"), ""); },
     [](const fs::path& file) {
       ASSERT_EQ(RawDb(file).run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"), "");
     }},
};

TEST(SqlitePrefsFirstWrite, ARefusedFirstWriteIsReportedKeptAndSavedOnceTheFileTakesIt) {
  FullDisk::install();
  for (const Refusal& refusal : kRefusals) {
    for (const FirstWrite& first : kFirstWrites) {
      SCOPED_TRACE(std::string(refusal.name) + ", " + first.name);
      TempFolder tmp;
      const auto file = tmp / "prefs.sqlite";
      kSaves[1].seed(file);
      LogLines log;
      engine::SqlitePrefsStore store(file, log.sink());
      ASSERT_FALSE(store.inMemoryOnly()) << log.joined();
      refusal.refuse(file);
      first.write(store);
      refusal.mend(file);
      EXPECT_TRUE(store.unsaved()) << "a refused write is never taken as done";
      EXPECT_TRUE(log.has({"saving", file.string(), std::string("failed: ") + refusal.error, "kept"})) << log.joined();
      // None of it reached the file; a group least of all in part.
      EXPECT_EQ(onDisk(file, "Is3SkinSold"), "");
      if (std::string(refusal.name) != "its table dropped by another program") {
        EXPECT_EQ(onDisk(file, "Coin"), "100");
        EXPECT_EQ(onDisk(file, "MenuReturn"), "1");
      }
      // The run goes on with what it stored.
      if (first.coin) {
        EXPECT_EQ(store.loadInt("Coin"), 40);
      }

      EXPECT_TRUE(store.retryPending(true)) << log.joined();
      EXPECT_FALSE(store.unsaved());
      EXPECT_TRUE(log.has({"saved in", file.string(), "again"})) << log.joined();
      if (first.coin) {
        EXPECT_EQ(onDisk(file, "Coin"), first.coin);
      }
      if (first.menuReturn) {
        EXPECT_EQ(onDisk(file, "MenuReturn"), first.menuReturn);
      }
      EXPECT_EQ(onDisk(file, "Is3SkinSold"), first.skin);
    }
  }
}

}  // namespace
