#include "engine/prefs/sqlite_prefs_file.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/std_compat.h"

namespace engine {
namespace {

// Long enough to ride out a checkpoint or a second copy of the game briefly holding the file,
// short enough that a stuck lock costs the frame a fifth of a second, not the run.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kPrefsTable =
    "prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";  // no declared type: SQLite keeps each value exactly as bound
// No WHERE: the schema is a handful of rows, and a start need not compile SQLite's planning
// of a WHERE for them.
constexpr const char* kSchema = "SELECT type, name, sql FROM sqlite_schema";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
// Rows the game could not read, copied here before a later store of the key replaces them: a
// wallet written by another version as 9999999999 or 4321.0 can still be found and mended.
constexpr const char* kAsideTable = "prefs_aside";
constexpr const char* kCreateAside =
    "CREATE TABLE IF NOT EXISTS prefs_aside("
    " key TEXT NOT NULL, type, value,"
    " UNIQUE(key, type, value))";
constexpr const char* kCopyAside =
    "INSERT OR IGNORE INTO prefs_aside(key, type, value) SELECT key, type, value FROM prefs WHERE key = ?1";

// Keeps a copy of each unreadable row; SQLite's result code.
int keepAside(sqlite3* db, const std::vector<std::string>& keys) {
  if (keys.empty()) return SQLITE_OK;
  int rc = sqlite3_exec(db, kCreateAside, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, kCopyAside, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  for (const std::string& key : keys) {
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) break;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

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

std::string errorOf(sqlite3* db, int code) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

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

// The statement SQLite keeps for the table prefs, or "" when there is no such table.
int readSchemaOfPrefs(sqlite3* db, std::string& sql) {
  sql.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, kSchema, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (columnText(st, 0) == "table" && columnText(st, 1) == "prefs") sql = columnText(st, 2);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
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
             PrefsOpenFailure& failure, std::vector<std::string>& unreadable) {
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
      log("prefs: key \"" + std::string(key) + "\" in " + file.string() + " (its row kept in the table " + kAsideTable +
          ") holds a value of unknown or wrong type; read as absent");
      unreadable.emplace_back(key);
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail(failure, db, rc);
  return true;
}

}  // namespace

std::unique_ptr<SqlitePrefsFile> SqlitePrefsFile::open(const std::filesystem::path& file, MemoryPrefsStore& values,
                                                       const PrefsLog& log, PrefsOpenFailure& failure) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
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
  std::string schema;  // empty: no such table
  step = readSchemaOfPrefs(raw, schema);
  if (step != SQLITE_OK) return failed(failure, raw, step);
  const bool found = !schema.empty();
  std::vector<std::string> unreadable;
  if (found && !readAll(raw, file, values, log, failure, unreadable)) return nullptr;
  // The table this game makes (SQLite keeps it without the IF NOT EXISTS) takes the writes as
  // they are, prepared when the game first stores something. Any other table must show now that
  // it takes them, so a save that cannot be written goes aside, unchanged, like one that cannot
  // be read.
  const std::string ours = std::string("CREATE TABLE ") + kPrefsTable;
  if (found && schema != ours && !self->prepareWrites(failure)) return nullptr;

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

  if (!found) {
    step = runPragma(raw, (std::string("CREATE TABLE IF NOT EXISTS ") + kPrefsTable).c_str(), nullptr);
    if (step != SQLITE_OK) return failed(failure, raw, step);
    // Whose table it is now: ours, or one another copy of the game made in between, or a view
    // of that name that the statement above left in place.
    step = readSchemaOfPrefs(raw, schema);
    if (step != SQLITE_OK) return failed(failure, raw, step);
    if (schema != ours && !self->prepareWrites(failure)) return nullptr;
  }
  step = keepAside(raw, unreadable);
  if (step != SQLITE_OK) {
    // The rows stay where they are until the game stores those keys; say that they are unkept.
    log("prefs: could not keep the unreadable rows of " + file.string() + " aside (" + errorOf(raw, step) + ")");
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return self;
}

SqlitePrefsFile::~SqlitePrefsFile() {
  for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
  // The log goes into the file and away: a clean shutdown leaves no "-wal" that a later start,
  // or a restored backup beside it, would have to take on trust.
  if (db_ && sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
}

sqlite3_stmt* SqlitePrefsFile::statement(Write which) {
  // Prepared once, at its first use, for the rest of the run: every store reuses it with the key
  // and value bound, and a run that only reads the save never compiles a write.
  static constexpr const char* kSql[] = {kUpsert, kErase, "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
  static_assert(std::size(kSql) == kWrites);
  sqlite3_stmt*& st = statements_[static_cast<std::size_t>(which)];
  if (!st) {
    const int rc = sqlite3_prepare_v3(db_, kSql[static_cast<std::size_t>(which)], -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      st = nullptr;
      lastError_ = errorOf(db_, rc);
    }
  }
  return st;
}

bool SqlitePrefsFile::prepareWrites(PrefsOpenFailure& failure) {
  for (Write which : {Write::Upsert, Write::Erase}) {
    if (!statement(which)) {
      failure.code = sqlite3_extended_errcode(db_);
      failure.message = lastError_;
      return false;
    }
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

bool SqlitePrefsFile::upsert(std::string_view key, PrefsValueType type, std::int64_t number, std::string_view text, bool isText) {
  sqlite3_stmt* st = statement(Write::Upsert);
  if (!st) return false;
  sqlite3_bind_text64(st, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(st, 2, static_cast<int>(type));
  if (isText) {
    sqlite3_bind_text64(st, 3, nonNull(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  } else {
    sqlite3_bind_int64(st, 3, number);
  }
  return finish(st);
}

bool SqlitePrefsFile::eraseKey(std::string_view key) {
  sqlite3_stmt* st = statement(Write::Erase);
  if (!st) return false;
  sqlite3_bind_text64(st, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  return finish(st);
}

bool SqlitePrefsFile::begin() {
  // Both ends of the transaction are ready before it starts, so one that began can always end.
  for (Write end : {Write::Commit, Write::Rollback}) {
    if (!statement(end)) return false;
  }
  sqlite3_stmt* st = statement(Write::Begin);
  return st && finish(st);
}

bool SqlitePrefsFile::commit() {
  sqlite3_stmt* st = statement(Write::Commit);
  return st && finish(st);
}

void SqlitePrefsFile::rollback() {
  // A failed statement may have ended the transaction already.
  if (sqlite3_get_autocommit(db_)) return;
  if (sqlite3_stmt* st = statement(Write::Rollback)) {
    sqlite3_step(st);
    sqlite3_reset(st);
  }
}

void SqlitePrefsFile::setBusyWait(bool wait) {
  if (wait == busyWait_) return;
  busyWait_ = wait;
  sqlite3_busy_timeout(db_, wait ? kBusyTimeoutMs : 0);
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
