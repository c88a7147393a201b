// One open SQLite preferences file: the connection, its schema and its cached statements.
// It knows nothing of moving bad files aside or of falling back to memory; SqlitePrefsStore
// decides that from what open() reports.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs_log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The type tag stored beside each value. The numbers are part of the save format.
enum class PrefsValueType : std::int32_t { Int = 1, Float = 2, Text = 3 };

struct PrefsOpenFailure {
  int code = 0;         // the SQLite result code (extended)
  std::string message;  // what failed, in SQLite's words
};

class SqlitePrefsFile {
 public:
  // Opens `file` (creating it when missing), checks it, sets it up for durable writes and reads
  // every readable value into `values`. Rows with a wrong or unknown type are logged and left
  // out. Returns null and fills `failure` when the file cannot be used as a preferences store.
  // The writes' statements are prepared at their first use, so a start that only reads pays for
  // none of them.
  static std::unique_ptr<SqlitePrefsFile> open(const std::filesystem::path& file, MemoryPrefsStore& values, const PrefsLog& log,
                                               PrefsOpenFailure& failure);
  ~SqlitePrefsFile();
  SqlitePrefsFile(const SqlitePrefsFile&) = delete;
  SqlitePrefsFile& operator=(const SqlitePrefsFile&) = delete;

  // The writes between begin() and commit() land together, on disk when commit() returns.
  // False when SQLite refused a step; lastError() then says why, and rollback() undoes the rest.
  bool writeInt(std::string_view key, std::int32_t value);
  bool writeFloat(std::string_view key, float value);
  bool writeText(std::string_view key, std::string_view value);
  bool eraseKey(std::string_view key);
  // BEGIN IMMEDIATE takes the write lock first, so a lock another process holds for a moment
  // is waited out by the busy timeout instead of failing on a stale read.
  bool begin();
  bool commit();
  void rollback();
  // Whether a busy file is waited for (the timeout) or refused at once (a retry in a frame).
  void setBusyWait(bool wait);
  const std::string& lastError() const { return lastError_; }

 private:
  enum class Write : std::size_t { Upsert, Erase, Begin, Commit, Rollback };
  static constexpr std::size_t kWrites = 5;

  explicit SqlitePrefsFile(sqlite3* db) : db_(db) {}
  // The statement, prepared now if this is its first use; null when SQLite refused it, with
  // lastError() saying why.
  sqlite3_stmt* statement(Write which);
  // Prepares the upsert and the erase now: for a table another program made, whose writes may
  // not compile at all.
  bool prepareWrites(PrefsOpenFailure& failure);
  bool upsert(std::string_view key, PrefsValueType type, std::int64_t number, std::string_view text, bool isText);
  bool finish(sqlite3_stmt* statement);

  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, kWrites> statements_{};
  bool busyWait_ = true;
  std::string lastError_;
};

}  // namespace engine
