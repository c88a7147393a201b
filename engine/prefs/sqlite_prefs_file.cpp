#include "engine/prefs/sqlite_prefs_file.h"

#include <sqlite3.h>

#include <limits>
#include <string>

#include "platform/std_compat.h"

namespace engine {
namespace {

// Long enough to ride out a checkpoint or a second copy of the game briefly holding the file,
// short enough that a stuck lock costs the frame a fifth of a second, not the run.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";  // no declared type: SQLite keeps each value exactly as bound
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

#if defined(__EMSCRIPTEN__)
// In the browser the file lives in memory, and the host copies the save's folder to the
// browser's storage between frames, when no transaction is open: a rollback journal keeps that
// folder at one file, and WAL's shared-memory index would have no one to share with.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalModeName = "delete";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalModeName = "wal";
#endif

std::string errorOf(sqlite3* db, int code) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Runs a statement that may return rows; hands the first column of the first row back.
int runPragma(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      firstValue->assign(text ? reinterpret_cast<const char*>(text) : "");
    }
    first = false;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool fail(PrefsOpenFailure& failure, sqlite3* db, int code) {
  failure.code = code;
  failure.message = errorOf(db, code);
  return false;
}

std::nullptr_t failed(PrefsOpenFailure& failure, sqlite3* db, int code) {
  fail(failure, db, code);
  return nullptr;
}

// SQLite binds a null pointer as NULL; an empty key or text must stay ''.
const char* nonNull(std::string_view text) { return text.data() ? text.data() : ""; }

std::string_view columnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(st, column))};
}

// Puts one row into `values`; false when the row's type tag or value cannot be read.
bool loadRow(sqlite3_stmt* st, std::string_view key, MemoryPrefsStore& values) {
  if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
  const std::int64_t tag = sqlite3_column_int64(st, 1);
  const int valueType = sqlite3_column_type(st, 2);
  if (tag == static_cast<std::int64_t>(PrefsValueType::Int) && valueType == SQLITE_INTEGER) {
    const std::int64_t v = sqlite3_column_int64(st, 2);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    values.storeInt(key, static_cast<std::int32_t>(v));
    return true;
  }
  if (tag == static_cast<std::int64_t>(PrefsValueType::Float) && valueType == SQLITE_INTEGER) {
    const std::int64_t bits = sqlite3_column_int64(st, 2);
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
    values.storeFloat(key, kv::bitCast<float>(static_cast<std::uint32_t>(bits)));
    return true;
  }
  if (tag == static_cast<std::int64_t>(PrefsValueType::Text) && valueType == SQLITE_TEXT) {
    values.storeText(key, columnText(st, 2));
    return true;
  }
  return false;
}

bool readAll(sqlite3* db, const std::filesystem::path& file, MemoryPrefsStore& values, const PrefsLog& log,
             PrefsOpenFailure& failure) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
  if (rc != SQLITE_OK) return fail(failure, db, rc);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
      log("prefs: a row in " + file.string() + " has no text key; ignored");
      continue;
    }
    const std::string_view key = columnText(st, 0);
    if (!loadRow(st, key, values)) {
      log("prefs: key \"" + std::string(key) + "\" in " + file.string() +
          " holds a value of unknown or wrong type; read as absent");
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail(failure, db, rc);
  return true;
}

}  // namespace

std::unique_ptr<SqlitePrefsFile> SqlitePrefsFile::open(const std::filesystem::path& file,
                                                       MemoryPrefsStore& values, const PrefsLog& log,
                                                       PrefsOpenFailure& failure) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    failed(failure, raw, rc);
    sqlite3_close_v2(raw);
    return nullptr;
  }
  std::unique_ptr<SqlitePrefsFile> self(new SqlitePrefsFile(raw));
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Closing a connection checkpoints its log into the file; a file that fails the checks
  // below must go aside exactly as it was found, log and all.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // SQLite reads the file lazily, so this is where garbage, zeroed or cut files show up.
  std::string verdict;
  int step = runPragma(raw, "PRAGMA integrity_check", &verdict);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  if (verdict != "ok") {
    failure.code = SQLITE_CORRUPT;
    failure.message = "integrity check: " + verdict;
    return nullptr;
  }

  // Read before the first write, so a file that turns out not to be ours goes aside unchanged.
  std::string tables;
  step = runPragma(raw, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  if (tables != "0" && !readAll(raw, file, values, log, failure)) return nullptr;

  std::string mode;
  step = runPragma(raw, kJournalMode, &mode);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  if (mode != kJournalModeName) {
    log("prefs: " + file.string() + " stays in journal mode \"" + mode + "\" (no WAL here); saves stay durable");
  }
  // FULL makes each commit wait for the disk, so a store that returned survives power loss.
  step = runPragma(raw, "PRAGMA synchronous=FULL", nullptr);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  std::string sync;
  step = runPragma(raw, "PRAGMA synchronous", &sync);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  if (sync != "2") log("prefs: " + file.string() + " refused synchronous=FULL (got " + sync + ")");

  step = runPragma(raw, kCreateTable, nullptr);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  if (!self->prepareStatements(failure)) return nullptr;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return self;
}

SqlitePrefsFile::~SqlitePrefsFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close_v2(db_);
}

bool SqlitePrefsFile::prepareStatements(PrefsOpenFailure& failure) {
  // Prepared once for the whole run: every store reuses them with the key and value bound.
  for (auto [sql, out] : {std::pair{kUpsert, &upsert_}, std::pair{kErase, &erase_}}) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return fail(failure, db_, rc);
  }
  return true;
}

bool SqlitePrefsFile::writeInt(std::string_view key, std::int32_t value) {
  return upsert(key, PrefsValueType::Int, value, {}, false);
}

bool SqlitePrefsFile::writeFloat(std::string_view key, float value) {
  // The bits, not the number: SQLite would turn NaN into NULL and could not tell -0 from 0.
  return upsert(key, PrefsValueType::Float, kv::bitCast<std::uint32_t>(value), {}, false);
}

bool SqlitePrefsFile::writeText(std::string_view key, std::string_view value) {
  return upsert(key, PrefsValueType::Text, 0, value, true);
}

bool SqlitePrefsFile::upsert(std::string_view key, PrefsValueType type, std::int64_t number,
                             std::string_view text, bool isText) {
  sqlite3_bind_text64(upsert_, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
  if (isText) {
    sqlite3_bind_text64(upsert_, 3, nonNull(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  } else {
    sqlite3_bind_int64(upsert_, 3, number);
  }
  return finish(upsert_);
}

bool SqlitePrefsFile::eraseKey(std::string_view key) {
  sqlite3_bind_text64(erase_, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  return finish(erase_);
}

bool SqlitePrefsFile::begin() {
  const bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) lastError_ = sqlite3_errmsg(db_);
  return ok;
}

bool SqlitePrefsFile::commit() {
  const bool ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    lastError_ = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

bool SqlitePrefsFile::finish(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) lastError_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  // The bound key and value point into the caller's memory; drop them before it goes away.
  sqlite3_clear_bindings(statement);
  return ok;
}

}  // namespace engine
