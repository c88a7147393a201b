#include "engine/prefs/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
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
    case SQLITE_FULL: return true;
    default: return false;
  }
}

// The keys of the changes waiting, for a log line: a few by name, then how many more.
template <class Map>
std::string describeChanges(const Map& changes) {
  constexpr std::size_t kNamed = 6;
  std::string out;
  std::size_t n = 0;
  for (const auto& [key, value] : changes) {
    if (n == kNamed) break;
    if (n++) out += ", ";
    out += "\"" + key + "\"";
    if (!value) out += " (erased)";
  }
  if (changes.size() > kNamed) out += " and " + std::to_string(changes.size() - kNamed) + " more";
  return out;
}

std::string ticksNow() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  return std::to_string(std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count());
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

SqlitePrefsStore::~SqlitePrefsStore() {
  // A group still open at the end never finished: none of it may land.
  if (groupDepth_ == 0 && !retryPending(true)) {
    log_("prefs: " + describeChanges(pending_) + " could not be saved in " + path_.string() +
         " before the game closed; this run's last changes are lost");
  }
}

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

// A log beside the save is replayed into it when SQLite opens it. After a crash that is what
// the log is for; but a log may also belong to another save (a backup restored beside an old
// log). Copies of both are kept first, so a wrong one can be undone.
void SqlitePrefsStore::keepAsideLeftoverLog() {
  std::filesystem::path log = path_;
  log += "-wal";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(log, ec) || !std::filesystem::is_regular_file(path_, ec)) return;
  const std::uintmax_t size = std::filesystem::file_size(log, ec);
  if (ec || size == 0) return;
  std::filesystem::path copy = path_;
  copy += ".before-log-" + ticksNow();
  std::filesystem::path copyLog = copy;
  copyLog += "-wal";
  std::filesystem::copy_file(path_, copy, ec);
  if (!ec) std::filesystem::copy_file(log, copyLog, ec);
  if (ec) {
    log_("prefs: found " + log.string() + " from an earlier run or a restored save, and could not copy it aside (" +
         ec.message() + "); applying it");
    return;
  }
  log_("prefs: found " + log.string() + " (" + std::to_string(size) +
       " bytes) from an earlier run or a restored save; copied the save and its log to " + copy.string() + " before applying it");
}

void SqlitePrefsStore::open() {
  const std::filesystem::path folder = path_.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) log_("prefs: cannot create the folder " + folder.string() + " (" + ec.message() + ")");
  }

  std::error_code ec;
  const auto type = std::filesystem::symlink_status(path_, ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::symlink) {
    // SQLite would wait forever on a FIFO and fail on a folder: neither is a save.
    std::string error;
    if (auto aside = moveAside(path_, error)) {
      log_("prefs: " + path_.string() + " could not be read (it is not a file); moved it aside to " + aside->string() +
           "; starting a fresh store");
    } else {
      log_("prefs: " + path_.string() + " could not be read (it is not a file) nor moved aside (" + error +
           "); keeping progress in memory for this run");
      return;
    }
  }
  keepAsideLeftoverLog();

  std::string reason;
  int code = SQLITE_OK;
  if (tryOpen(reason, code)) return;

  if (somethingAt(path_) && !fileMayBeFine(code)) {
    std::string error;
    if (auto aside = moveAside(path_, error)) {
      log_("prefs: " + path_.string() + " could not be read (" + reason + "); moved it aside to " + aside->string() +
           "; starting a fresh store");
      if (tryOpen(reason, code)) return;
    } else {
      log_("prefs: " + path_.string() + " could not be read (" + reason + ") nor moved aside (" + error + ")");
    }
  }
  log_("prefs: cannot open a store at " + path_.string() + " (" + reason + "); keeping progress in memory for this run");
}

bool SqlitePrefsStore::writeChange(const std::string& key, const Change& value) {
  if (!value) return file_->eraseKey(key);
  if (const auto* i = std::get_if<std::int32_t>(&*value)) return file_->writeInt(key, *i);
  if (const auto* f = std::get_if<float>(&*value)) return file_->writeFloat(key, *f);
  return file_->writeText(key, std::get<std::string>(*value));
}

bool SqlitePrefsStore::retryPending(bool wait) {
  if (!file_ || pending_.empty()) return true;
  if (groupDepth_ > 0) return false;
  file_->setBusyWait(wait);
  bool ok = file_->begin();
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = writeChange(it->first, it->second);
  if (ok) ok = file_->commit();
  if (!ok) {
    const std::string error = file_->lastError();
    file_->rollback();
    if (!refusing_) {
      // Once per spell of refusals: a retry between frames must not write a line a frame.
      refusing_ = true;
      log_("prefs: saving " + describeChanges(pending_) + " in " + path_.string() + " failed: " + error +
           "; kept, to be saved at the next chance");
    }
    return false;
  }
  if (refusing_) {
    refusing_ = false;
    log_("prefs: the progress kept since a refused save is saved in " + path_.string() + " again");
  }
  pending_.clear();
  return true;
}

void SqlitePrefsStore::change(std::string_view key, Change value) {
  if (!file_) return;
  if (auto it = pending_.find(key); it != pending_.end()) {
    it->second = std::move(value);
  } else {
    pending_.emplace(std::string(key), std::move(value));
  }
  if (groupDepth_ == 0) retryPending(true);
}

void SqlitePrefsStore::beginGroup() { ++groupDepth_; }

void SqlitePrefsStore::endGroup() {
  if (groupDepth_ == 0 || --groupDepth_ > 0) return;
  retryPending(true);
}

// With nothing waiting the file holds what the view holds, so a store of the value already
// there would be a transaction that changes nothing: the game's start writes back the wallet and
// the volumes it has just read. A key the view lacks (absent, or a row it could not read) is
// always written.
bool SqlitePrefsStore::alreadySaved(bool viewHoldsIt) const { return viewHoldsIt && pending_.empty() && groupDepth_ == 0; }

void SqlitePrefsStore::storeInt(std::string_view key, std::int32_t value) {
  if (alreadySaved(view_.holdsInt(key, value))) return;
  view_.storeInt(key, value);
  change(key, value);
}

void SqlitePrefsStore::storeFloat(std::string_view key, float value) {
  if (alreadySaved(view_.holdsFloat(key, value))) return;
  view_.storeFloat(key, value);
  change(key, value);
}

void SqlitePrefsStore::storeText(std::string_view key, std::string_view value) {
  if (alreadySaved(view_.holdsText(key, value))) return;
  view_.storeText(key, value);
  change(key, std::string(value));
}

void SqlitePrefsStore::erase(std::string_view key) {
  view_.erase(key);
  change(key, std::nullopt);
}

std::int32_t SqlitePrefsStore::loadInt(std::string_view key) const { return view_.loadInt(key); }
float SqlitePrefsStore::loadFloat(std::string_view key) const { return view_.loadFloat(key); }
std::string SqlitePrefsStore::loadText(std::string_view key) const { return view_.loadText(key); }
bool SqlitePrefsStore::contains(std::string_view key) const { return view_.contains(key); }

}  // namespace engine
