// The game's save: the preferences store kept in one SQLite file.
//
// Every store and erase is its own durable transaction (WAL, synchronous=FULL), and a group's
// writes are one: once the call returns, the value survives a killed process or a power cut.
// Reads come from an in-memory view loaded when the store opens, so loading a key never touches
// the disk.
//
// A write the file refuses (a full disk, another process holding the file past the busy wait,
// an I/O error) is never dropped nor half applied: the changes the file does not have yet are
// kept, and written again, all in one transaction, at the next write, at retryPending() (the
// session calls it between frames, at pause and at quit) and when the store closes. A group
// therefore reaches the file whole or not at all, and never after a later write.
//
// The game never crashes on its save: a file that cannot be read is moved aside and a fresh one
// started; if no file can be used at all, the store keeps progress in memory for the run. Every
// such event is one line in the log, and so are a first refused write and the save that
// catches up.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs_log.h"
#include "platform/prefs.h"

namespace engine {

class SqlitePrefsFile;

class SqlitePrefsStore final : public kv::PrefsStore {
 public:
  // Opens (or creates, with its folder) the store at `file`. An empty `log` writes to stderr.
  SqlitePrefsStore(std::filesystem::path file, PrefsLog log);
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  void storeInt(std::string_view key, std::int32_t value) override;
  std::int32_t loadInt(std::string_view key) const override;
  void storeFloat(std::string_view key, float value) override;
  float loadFloat(std::string_view key) const override;
  void storeText(std::string_view key, std::string_view value) override;
  std::string loadText(std::string_view key) const override;
  bool contains(std::string_view key) const override;
  void erase(std::string_view key) override;
  void beginGroup() override;
  void endGroup() override;

  // True when no file could be used and this run's progress lives only in memory.
  bool inMemoryOnly() const { return file_ == nullptr; }
  // True while changes the file refused are waiting to be written.
  bool unsaved() const { return !pending_.empty(); }
  // Writes what the file refused earlier; `wait`: ride out a busy file for the busy timeout,
  // else give up at once (a retry between frames must not hold up the frame). True when
  // nothing is left waiting. Does nothing inside a group.
  bool retryPending(bool wait);
  const std::filesystem::path& path() const { return path_; }

 private:
  using Change = std::optional<std::variant<std::int32_t, float, std::string>>;  // none: erased
  void open();
  bool tryOpen(std::string& reason, int& code);
  void keepAsideLeftoverLog();
  void change(std::string_view key, Change value);
  bool alreadySaved(bool viewHoldsIt) const;
  bool writeChange(const std::string& key, const Change& value);

  std::filesystem::path path_;
  PrefsLog log_;
  std::unique_ptr<SqlitePrefsFile> file_;
  int groupDepth_ = 0;
  // What this run sees. A write the file refused still lands here at once, so the rest of the
  // run stays consistent with what the game just did (coins spent stay spent).
  MemoryPrefsStore view_;
  // The changes the file does not have yet, by key, the last one of each: written together,
  // they take the file from its last commit straight to what the view holds. In a group they
  // wait here until its end; after a refusal, until the file takes them.
  std::map<std::string, Change, std::less<>> pending_;
  bool refusing_ = false;  // the last attempt was refused: logged once until the save catches up
};

}  // namespace engine
