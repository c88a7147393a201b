// The game's save: the preferences store kept in one SQLite file.
//
// Every store and erase is its own durable transaction (WAL, synchronous=FULL): once the call
// returns, the value survives a killed process or a power cut. Reads come from an in-memory view
// loaded when the store opens, so loading a key never touches the disk.
//
// The game never crashes on its save: a file that cannot be read is moved aside and a fresh one
// started; if no file can be used at all, the store keeps progress in memory for the run. Every
// such event, and every failed write, is one line in the log.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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
  const std::filesystem::path& path() const { return path_; }

 private:
  void open();
  bool tryOpen(std::string& reason, int& code);
  void writeFailed(const char* what, std::string_view key);

  std::filesystem::path path_;
  PrefsLog log_;
  std::unique_ptr<SqlitePrefsFile> file_;
  int groupDepth_ = 0;
  bool groupOpen_ = false;  // the file's transaction of the outermost group
  // What this run sees. A write the file refused (busy, disk full, I/O error) still lands here,
  // so the rest of the run stays consistent with what the game just did (coins spent stay
  // spent); the file keeps its previous value until the next successful write of that key.
  MemoryPrefsStore view_;
};

}  // namespace engine
