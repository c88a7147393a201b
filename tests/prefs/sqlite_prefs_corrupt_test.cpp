// Save files that cannot be read: kept aside untouched, reported, replaced by a fresh store;
// and single rows that cannot be read: reported and read as absent.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs_store.h"
#include "log_lines.h"
#include "prefs_values.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

using prefs_test::LogLines;
using prefs_test::RawDb;
using prefs_test::readFile;
using prefs_test::writeFile;
using testsupport::TempFolder;

std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      out.push_back(entry.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The bytes of a real store with enough values to span many pages.
std::string realStoreBytes(const TempFolder& tmp) {
  const auto file = tmp / "source.sqlite";
  {
    engine::SqlitePrefsStore store(file, {});
    for (int i = 0; i < 200; ++i) store.storeText("key" + std::to_string(i), std::string(2000, static_cast<char>('a' + i % 26)));
  }
  return readFile(file);
}

// The bytes of a database another program wrote with these statements.
std::string otherProgramsBytes(const TempFolder& tmp, std::initializer_list<const char*> statements) {
  const auto file = tmp / "other.sqlite";
  {
    RawDb raw(file);
    for (const char* sql : statements) raw.run(sql);
  }
  return readFile(file);
}

std::string garbage(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  return bytes;
}

struct CorruptCase {
  const char* name;
  std::string (*make)(const TempFolder&);
};

const CorruptCase kCorruptCases[] = {
    {"random bytes", [](const TempFolder&) { return garbage(10000); }},
    {"a short text file", [](const TempFolder&) { return std::string("Coin=500\n"); }},
    {"zeroed", [](const TempFolder&) { return std::string(16384, '\0'); }},
    {"truncated store",
     [](const TempFolder& tmp) {
       std::string bytes = realStoreBytes(tmp);
       bytes.resize(bytes.size() / 2);
       return bytes;
     }},
    {"store with a smashed page",
     [](const TempFolder& tmp) {
       std::string bytes = realStoreBytes(tmp);
       const std::size_t page = 4096, at = (bytes.size() / page / 2) * page;
       for (std::size_t i = at; i < at + page; ++i) bytes[i] = '\xA5';
       return bytes;
     }},
    {"another program's database",
     [](const TempFolder& tmp) {
       return otherProgramsBytes(tmp, {"CREATE TABLE prefs(name TEXT)", "INSERT INTO prefs VALUES('theirs')"});
     }},
    {"a table whose rows the game cannot update by key",
     [](const TempFolder& tmp) {
       return otherProgramsBytes(tmp,
                                 {"CREATE TABLE prefs(key TEXT, type INTEGER, value)", "INSERT INTO prefs VALUES('key1', 1, 5)"});
     }},
};

TEST(SqlitePrefsCorruptFile, IsMovedAsideUntouchedAndAFreshStoreTakesItsPlace) {
  for (const auto& c : kCorruptCases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    const auto file = tmp / "prefs.sqlite";
    const std::string bad = c.make(tmp);
    writeFile(file, bad);

    LogLines log;
    {
      engine::SqlitePrefsStore store(file, log.sink());
      EXPECT_FALSE(store.inMemoryOnly());
      EXPECT_FALSE(store.contains("key1"));
      store.storeInt("Coin", 5);
    }
    const auto aside = asideFiles(tmp.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == bad) << "the aside file must keep the original bytes";
    EXPECT_TRUE(log.has({"moved it aside", aside[0].string()})) << log.joined();

    LogLines second;
    engine::SqlitePrefsStore again(file, second.sink());
    EXPECT_EQ(again.loadInt("Coin"), 5);
    EXPECT_TRUE(second.lines.empty()) << second.joined();
  }
}

// Not bytes kept exactly (the journal setting has been made by the time the view shows), but
// never a store that opens and then refuses every write.
TEST(SqlitePrefsCorruptFile, AViewWhereTheTableBelongsGoesAsideAndAFreshStoreTakesItsPlace) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    RawDb raw(file);
    raw.run("CREATE TABLE theirs(key TEXT, type INTEGER, value)");
    raw.run("CREATE VIEW prefs AS SELECT key, type, value FROM theirs");
  }
  LogLines log;
  {
    engine::SqlitePrefsStore store(file, log.sink());
    EXPECT_FALSE(store.inMemoryOnly());
    store.storeInt("Coin", 5);
    EXPECT_FALSE(store.unsaved()) << log.joined();
  }
  const auto aside = asideFiles(tmp.path());
  ASSERT_EQ(aside.size(), 1u) << log.joined();
  EXPECT_TRUE(log.has({"moved it aside", aside[0].string()})) << log.joined();
  EXPECT_EQ(engine::SqlitePrefsStore(file, {}).loadInt("Coin"), 5);
}

TEST(SqlitePrefsCorruptFile, ASecondBadFileNeverReplacesTheFirstAsideFile) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  LogLines log;
  writeFile(file, "first bad file");
  engine::SqlitePrefsStore(file, log.sink()).storeInt("Coin", 1);
  writeFile(file, "second bad file");
  engine::SqlitePrefsStore(file, log.sink()).storeInt("Coin", 2);

  const auto aside = asideFiles(tmp.path());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {readFile(aside[0]), readFile(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// A bad file's write-ahead log holds its newest saves: both go aside exactly as found, so the
// pair can still be inspected. Closing the failed connection must not checkpoint the log into
// the bad file (which would change it and delete the log).
TEST(SqlitePrefsCorruptFile, ItsWriteAheadLogGoesAsideWithItUnchanged) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  const auto wal = tmp / "prefs.sqlite-wal";
  std::string savedLog;
  {
    // A run killed before its last checkpoint: the newest row exists only in the log, which
    // holds the table's page but not the file's first page.
    RawDb raw(file);
    raw.run("PRAGMA journal_mode=WAL");
    raw.run("PRAGMA wal_autocheckpoint=0");
    raw.run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    raw.run("PRAGMA wal_checkpoint(TRUNCATE)");
    raw.run("INSERT INTO prefs VALUES('old', 1, 1)");
    savedLog = readFile(wal);
    ASSERT_FALSE(savedLog.empty());
  }
  const std::string bad = garbage(8192);
  writeFile(file, bad);
  writeFile(wal, savedLog);

  LogLines log;
  engine::SqlitePrefsStore store(file, log.sink());
  EXPECT_FALSE(store.inMemoryOnly()) << log.joined();
  EXPECT_FALSE(store.contains("old"));
  const auto aside = asideFiles(tmp.path());
  ASSERT_EQ(aside.size(), 1u) << log.joined();
  EXPECT_TRUE(readFile(aside[0]) == bad);
  EXPECT_TRUE(readFile(aside[0].string() + "-wal") == savedLog);
}

struct BadRow {
  const char* key;
  const char* type;   // SQL for the type tag
  const char* value;  // SQL for the value
};

const BadRow kBadRows[] = {
    {"unknown tag", "99", "1"},
    {"tag as text", "'int'", "1"},
    {"int holding text", "1", "'abc'"},
    {"int out of range", "1", "5000000000"},
    {"int holding a real", "1", "1.5"},
    {"float holding NULL", "2", "NULL"},
    {"float with negative bits", "2", "-1"},
    {"float holding a real", "2", "0.5"},
    {"text holding a number", "3", "42"},
    {"text holding a blob", "3", "x'00ff'"},
};

TEST(SqlitePrefsCorruptFile, RowsOfWrongOrUnknownTypeReadAsAbsentWithALogLine) {
  TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  {
    engine::SqlitePrefsStore store(file, {});
    store.storeInt("Coin", 77);
  }
  {
    RawDb raw(file);
    for (const auto& row : kBadRows) {
      ASSERT_EQ(raw.run(std::string("INSERT INTO prefs VALUES('") + row.key + "', " + row.type + ", " + row.value + ")"), "")
          << row.key;
    }
  }
  LogLines log;
  {
    engine::SqlitePrefsStore store(file, log.sink());
    EXPECT_FALSE(store.inMemoryOnly());
    EXPECT_EQ(store.loadInt("Coin"), 77);
    for (const auto& row : kBadRows) {
      prefs_test::expectAbsent(store, row.key);
      EXPECT_TRUE(log.has({row.key, "read as absent"})) << row.key << "\n" << log.joined();
    }
    // Storing under such a key replaces the unreadable row.
    for (const auto& row : kBadRows) store.storeInt(row.key, 1);
  }
  EXPECT_TRUE(asideFiles(tmp.path()).empty());
  LogLines second;
  engine::SqlitePrefsStore again(file, second.sink());
  for (const auto& row : kBadRows) EXPECT_EQ(again.loadInt(row.key), 1) << row.key;
  EXPECT_TRUE(second.lines.empty()) << second.joined();
}

}  // namespace
