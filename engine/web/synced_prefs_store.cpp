/*
 * Forwards writes to the inner store and only marks them as uncopied; flush makes the copy, so
 * many writes in one frame cost one.
 */
#include "engine/web/synced_prefs_store.h"

#include <utility>

namespace engine::web {

SyncedPrefsStore::SyncedPrefsStore(std::unique_ptr<kv::PrefsStore> inner, std::function<void()> copy)
    : inner_(std::move(inner)), copy_(std::move(copy)) {}

void SyncedPrefsStore::storeInt(std::string_view key, std::int32_t value) {
  inner_->storeInt(key, value);
  wrote();
}

void SyncedPrefsStore::storeFloat(std::string_view key, float value) {
  inner_->storeFloat(key, value);
  wrote();
}

void SyncedPrefsStore::storeText(std::string_view key, std::string_view value) {
  inner_->storeText(key, value);
  wrote();
}

void SyncedPrefsStore::erase(std::string_view key) {
  inner_->erase(key);
  wrote();
}

void SyncedPrefsStore::beginGroup() {
  ++depth_;
  inner_->beginGroup();
}

void SyncedPrefsStore::endGroup() {
  inner_->endGroup();
  // Kept from going below 0: at -1, the next beginGroup would give 0 and flush could copy a
  // half-written group.
  if (depth_ > 0) --depth_;
}

void SyncedPrefsStore::flush() {
  if (!dirty_ || depth_ > 0) return;
  // Cleared before the call, so a write made during it counts as new.
  dirty_ = false;
  if (copy_) copy_();
}

}  // namespace engine::web
