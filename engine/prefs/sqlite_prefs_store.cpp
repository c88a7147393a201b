#include "engine/prefs/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/prefs/aside_file.h"
#include "engine/prefs/sqlite_prefs_file.h"

namespace engine {
namespace {

// Failures that say nothing about the file itself: another process holds it, or the machine is
// short of memory or disk. Moving a good save aside for those would hide the player's progress.
bool fileMayBeFine(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
      return true;
    default:
      return false;
  }
}

bool somethingAt(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file, PrefsLog log)
    : path_(std::move(file)), log_(prefsLogOrStderr(std::move(log))) {
  open();
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

bool SqlitePrefsStore::tryOpen(std::string& reason, int& code) {
  MemoryPrefsStore loaded;
  PrefsOpenFailure failure;
  file_ = SqlitePrefsFile::open(path_, loaded, log_, failure);
  if (!file_) {
    reason = std::move(failure.message);
    code = failure.code;
    return false;
  }
  view_ = std::move(loaded);
  return true;
}

void SqlitePrefsStore::open() {
  const std::filesystem::path folder = path_.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) log_("prefs: cannot create the folder " + folder.string() + " (" + ec.message() + ")");
  }

  std::string reason;
  int code = SQLITE_OK;
  if (tryOpen(reason, code)) return;

  if (somethingAt(path_) && !fileMayBeFine(code)) {
    std::string error;
    if (auto aside = moveAside(path_, error)) {
      log_("prefs: " + path_.string() + " could not be read (" + reason + "); moved it aside to " +
           aside->string() + "; starting a fresh store");
      if (tryOpen(reason, code)) return;
    } else {
      log_("prefs: " + path_.string() + " could not be read (" + reason + ") nor moved aside (" + error + ")");
    }
  }
  log_("prefs: cannot open a store at " + path_.string() + " (" + reason +
       "); keeping progress in memory for this run");
}

void SqlitePrefsStore::writeFailed(const char* what, std::string_view key) {
  log_(std::string("prefs: ") + what + " \"" + std::string(key) + "\" in " + path_.string() +
       " failed: " + file_->lastError());
}

void SqlitePrefsStore::beginGroup() {
  if (groupDepth_++ > 0 || !file_) return;
  groupOpen_ = file_->begin();
  if (!groupOpen_) log_("prefs: could not group the next writes in " + path_.string() + ": " + file_->lastError());
}

void SqlitePrefsStore::endGroup() {
  if (groupDepth_ == 0 || --groupDepth_ > 0 || !file_ || !groupOpen_) return;
  groupOpen_ = false;
  if (!file_->commit()) log_("prefs: a group of writes could not be saved in " + path_.string() + ": " + file_->lastError());
}

void SqlitePrefsStore::storeInt(std::string_view key, std::int32_t value) {
  if (file_ && !file_->writeInt(key, value)) writeFailed("storing", key);
  view_.storeInt(key, value);
}

void SqlitePrefsStore::storeFloat(std::string_view key, float value) {
  if (file_ && !file_->writeFloat(key, value)) writeFailed("storing", key);
  view_.storeFloat(key, value);
}

void SqlitePrefsStore::storeText(std::string_view key, std::string_view value) {
  if (file_ && !file_->writeText(key, value)) writeFailed("storing", key);
  view_.storeText(key, value);
}

void SqlitePrefsStore::erase(std::string_view key) {
  if (file_ && !file_->eraseKey(key)) writeFailed("erasing", key);
  view_.erase(key);
}

std::int32_t SqlitePrefsStore::loadInt(std::string_view key) const { return view_.loadInt(key); }
float SqlitePrefsStore::loadFloat(std::string_view key) const { return view_.loadFloat(key); }
std::string SqlitePrefsStore::loadText(std::string_view key) const { return view_.loadText(key); }
bool SqlitePrefsStore::contains(std::string_view key) const { return view_.contains(key); }

}  // namespace engine
