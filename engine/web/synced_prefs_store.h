// The save in the browser: the game's store (SQLite in the in-memory file system) with a layer
// around it that has the save's folder copied to IndexedDB after every write the game makes,
// at the end of the frame that made it, and at once when the page is hidden or left. A group
// of writes (a purchase: the item and its price) is copied only once the group is closed, so
// the browser's storage holds the whole purchase or none of it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/prefs.h"

namespace engine::web {

class SyncedPrefsStore final : public kv::PrefsStore {
 public:
  // `copy` copies the save's folder to the browser's storage.
  SyncedPrefsStore(std::unique_ptr<kv::PrefsStore> inner, std::function<void()> copy);

  void storeInt(std::string_view key, std::int32_t value) override;
  std::int32_t loadInt(std::string_view key) const override { return inner_->loadInt(key); }
  void storeFloat(std::string_view key, float value) override;
  float loadFloat(std::string_view key) const override { return inner_->loadFloat(key); }
  void storeText(std::string_view key, std::string_view value) override;
  std::string loadText(std::string_view key) const override { return inner_->loadText(key); }
  bool contains(std::string_view key) const override { return inner_->contains(key); }
  void erase(std::string_view key) override;
  void beginGroup() override;
  void endGroup() override;

  // The end of a frame, the page hidden or left: a copy when something was written since the
  // last one and no group is open.
  void flush();
  bool unsaved() const { return dirty_; }
  kv::PrefsStore& inner() { return *inner_; }

 private:
  void wrote() { dirty_ = true; }
  std::unique_ptr<kv::PrefsStore> inner_;
  std::function<void()> copy_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine::web
