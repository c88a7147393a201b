// The behaviour every preferences store must share, run against the in-memory store, the SQLite
// store within one run, and the SQLite store read back after closing and reopening its file
// (the last one is what proves the file format, since the SQLite store serves reads from memory).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "log_lines.h"
#include "prefs_values.h"
#include "temp_folder.h"
#include "platform/std_compat.h"

namespace {

using prefs_test::expectAbsent;
using prefs_test::expectHolds;
using prefs_test::put;
using prefs_test::Value;

// Nothing outlives the object here, so reopening does nothing and the shared tests run as one
// uninterrupted session.
struct MemoryStore {
  engine::MemoryPrefsStore store;
  kv::PrefsStore& get() { return store; }
  void reopen() {}
  void checkHealthy() {}
};

struct SqliteStore {
  testsupport::TempFolder folder;
  prefs_test::LogLines log;
  // Must stay the last member: open() uses the folder and the log, which are therefore built
  // first, and the store closes before either is destroyed. The sink points at this log, so the
  // object must not be moved.
  std::unique_ptr<engine::SqlitePrefsStore> store = open();

  std::unique_ptr<engine::SqlitePrefsStore> open() {
    return std::make_unique<engine::SqlitePrefsStore>(folder / "prefs.sqlite", log.sink());
  }
  kv::PrefsStore& get() { return *store; }
  void reopen() {}
  // A store that quietly fell back to memory would pass every check above; it must not.
  void checkHealthy() {
    EXPECT_FALSE(store->inMemoryOnly());
    // A single reported line fails the test, even when all values read back correctly.
    EXPECT_TRUE(log.lines.empty()) << log.joined();
  }
};

// Hides the base's reopen rather than overriding it, which works because the fixture holds its
// backend by concrete type.
struct SqliteStoreReopened : SqliteStore {
  void reopen() {
    // The old store is closed first; assigning straight from open() would have two stores on the
    // same file at once.
    store.reset();
    store = open();
  }
};

template <class Backend>
class PrefsStoreBehaviour : public ::testing::Test {
 protected:
  // Runs after each test body while the backend is still alive, so every test also checks the
  // store's health.
  void TearDown() override { backend.checkHealthy(); }
  kv::PrefsStore& store() { return backend.get(); }
  void reopen() { backend.reopen(); }
  Backend backend;
};

struct BackendNames {
  template <class T>
  static std::string GetName(int) {
    // The name is picked by elimination: a new backend needs its own branch, or it would also be
    // called SqliteReopened.
    if (std::is_same_v<T, MemoryStore>) return "Memory";
    if (std::is_same_v<T, SqliteStore>) return "Sqlite";
    return "SqliteReopened";
  }
};

using Backends = ::testing::Types<MemoryStore, SqliteStore, SqliteStoreReopened>;
TYPED_TEST_SUITE(PrefsStoreBehaviour, Backends, BackendNames);

// Reinterprets the bits instead of converting the number, which is how the table gets a NaN with a
// chosen payload.
float floatFromBits(std::uint32_t b) { return kv::bitCast<float>(b); }

std::string megabyteText() {
  std::string text(1 << 20, ' ');
  // Each run of 26 letters starts one letter later than the run before: index 0 gives 'a', index
  // 26 gives (182 + 1) % 26 = 1, so 'b'. Swapped or repeated chunks are thus likely to show.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return text + "\xC3\xA9nd";  // ends on a two-byte character, so a cut would show
}

struct Entry {
  std::string key;
  Value value;
};

// All of these live in one store at once, so a lookup that matches loosely (case, trimming,
// LIKE patterns, SQL pasted from the key) shows up as a wrong value under some other key.
std::vector<Entry> roundTripTable() {
  // Keys must stay distinct, since a repeated one would keep only its last value and fail the
  // earlier entry's check. Some values test the type tag: 0x3f800000 stored as an int must read as
  // float 0, not 1.0.
  return {
      {"Coin", 1234},
      {"coin", -7},
      {"COIN", std::string("upper")},
      {"Coin ", 3},
      {"levelSelector", std::numeric_limits<std::int32_t>::max()},
      {"highlevel", std::numeric_limits<std::int32_t>::min()},
      {"Restart", 0},
      {"music", 0.75f},
      {"SFX", -0.0f},
      {"quiet NaN", std::numeric_limits<float>::quiet_NaN()},
      {"NaN with payload", floatFromBits(0xffc12345u)},
      {"+inf", std::numeric_limits<float>::infinity()},
      {"-inf", -std::numeric_limits<float>::infinity()},
      {"smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"largest denormal", floatFromBits(0x007fffffu)},
      {"max float", std::numeric_limits<float>::max()},
      {"lowest float", std::numeric_limits<float>::lowest()},
      {"LastTimeClicked", std::string("638400000000000000")},
      {"text that looks like 12", std::string("12")},
      {"int with the bits of 1.0f", 0x3f800000},
      {"float with an integer value", 3.0f},
      {"empty text", std::string()},
      {"unicode text", std::string("\xC3\x9Cn\xC3\xAF\x63\xC3\xB8\x64\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8E\xAE \xE6\x97\xA5\xE6\x9C\xAC")},
      {"'); DROP TABLE prefs; --", 42},
      {"\"; DELETE FROM prefs; --", std::string("x")},
      {"it's", 1.5f},
      {"100%_done", 1},
      {"", 99},
      {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xF0\x9F\x97\x9D", std::string("\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5")},
      {std::string(10000, 'k') + "end", 5},
      {"Is12SkinSold", 12},
      {"megabyte", megabyteText()},
  };
}

TYPED_TEST(PrefsStoreBehaviour, EveryValueReadsBackUnderItsOwnKeyAndTypeOnly) {
  const auto table = roundTripTable();
  for (const auto& e : table) put(this->store(), e.key, e.value);
  // Everything is written before this point, so the reopened backend has to find the whole table
  // in its file.
  this->reopen();
  for (const auto& e : table) expectHolds(this->store(), e.key, e.value);
  // Near misses of stored keys: another case, an added character, a bare prefix, and the two LIKE
  // wildcards, which would match if keys were used as patterns.
  for (const char* neverStored : {"coin2", "Coin\t", "COIN ", "%", "_", "k"}) expectAbsent(this->store(), neverStored);
}

TYPED_TEST(PrefsStoreBehaviour, AbsentKeysReadZeroZeroAndEmpty) {
  expectAbsent(this->store(), "Coin");
  // The reads above must not have created the key, and a store that was never written to must
  // still open again without a report.
  this->reopen();
  for (const char* key : {"Coin", "music", "LastTimeClicked", ""}) expectAbsent(this->store(), key);
}

TYPED_TEST(PrefsStoreBehaviour, StoringAnotherTypeReplacesTheValueAndItsType) {
  const std::vector<Value> first = {7, 2.5f, std::string("seven")};
  const std::vector<Value> second = {8, -2.5f, std::string("s")};
  int n = 0;
  for (const auto& a : first) {
    for (const auto& b : second) {
      const std::string key = "key" + std::to_string(n++);
      put(this->store(), key, a);
      // Reopening between the two writes makes the second one replace a value that came from the
      // file, not one just stored.
      this->reopen();
      put(this->store(), key, b);
    }
  }
  this->reopen();
  // Counting restarts to walk the same 3 x 3 pairs in the same order: row 1, column 2 is key5,
  // first 2.5 and now "s".
  n = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    for (const auto& b : second) expectHolds(this->store(), "key" + std::to_string(n++), b);
  }
}

TYPED_TEST(PrefsStoreBehaviour, EraseRemovesOnlyThatKey) {
  // The stored value is 0, which an absent key also reads as, so only contains() can tell that the
  // erase worked.
  this->store().storeInt("Restart", 0);
  this->store().storeInt("restart", 1);
  this->store().storeInt("Restart ", 2);
  this->store().storeFloat("LoadScene", 0.5f);
  this->store().storeText("MenuReturn", "t");
  this->reopen();
  this->store().erase("Restart");
  this->store().erase("LoadScene");
  this->store().erase("MenuReturn");
  // Erasing an unknown key must be harmless; a log line about it would fail the SQLite backends at
  // teardown.
  this->store().erase("never stored");
  // Checked once before reopening and again after, so the erase has to reach both the live store
  // and the file.
  expectAbsent(this->store(), "Restart");
  this->reopen();
  for (const char* gone : {"Restart", "LoadScene", "MenuReturn", "never stored"}) expectAbsent(this->store(), gone);
  expectHolds(this->store(), "restart", 1);
  expectHolds(this->store(), "Restart ", 2);

  this->store().storeText("Restart", "back");
  this->reopen();
  expectHolds(this->store(), "Restart", std::string("back"));
}

}  // namespace
