// A plain SQLite connection for tests that look at or tamper with a store's file directly.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

// Owns one connection for its lifetime. Copying is deleted because two owners would close the same
// handle.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      // A failed open normally still yields a handle, which supplies the message and is closed by
      // the destructor. The failure is not fatal, so the test goes on.
      ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs `sql`; returns the first column of the first row ("" when none), or "error: ...".
  std::string run(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    // Only the first statement in the text is compiled and the rest is ignored, so callers pass
    // one statement per call.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      return std::string("error: ") + sqlite3_errmsg(db_);
    }
    std::string first;
    bool seen = false;
    int rc;
    // Steps through all rows even though only the first is kept, so an error on a later row is
    // still returned.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (!seen && sqlite3_column_count(st) > 0) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        // Copied at once, because SQLite's text pointer does not survive the next step.
        first = text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      seen = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return std::string("error: ") + sqlite3_errmsg(db_);
    return first;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace prefs_test
