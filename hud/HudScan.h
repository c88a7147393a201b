// Lookups the play HUD controller shares between its power-ups and its attempt controls: the
// play-mode record, the levels in play, the count labels and buttons of the HUD.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"
#include "play/GameManager.h"
#include "play/HudLayout.h"

namespace hud {

inline GameManager* record() { return GameManager::instance.get(); }

// Entry i of a scene list, or an empty handle when the list is shorter.
inline kv::Object entry(const std::vector<kv::Object>& list, std::int32_t i) {
  return i >= 0 && i < static_cast<std::int32_t>(list.size()) ? list[static_cast<std::size_t>(i)] : kv::Object();
}

// Each direct child of every level that is active in the scene, levels in index order. The
// power-ups look no deeper: a hazard nested inside another object is left as it is.
template <class Fn>
void forEachLevelChild(kv::Object levels, Fn&& fn) {
  for (int l = 0, n = levels.childCount(); l < n; ++l) {
    const kv::Object level = levels.child(l);
    if (!level.activeInHierarchy()) continue;
    for (int c = 0, m = level.childCount(); c < m; ++c) fn(level.child(c));
  }
}

// A power-up's count label never shows more than its button's maximum, nor less than 0.
inline void writeClampedCount(kv::Object holder, std::int32_t count, std::int32_t maximum) {
  holder.find<kv::Text>().setText(std::to_string(std::clamp(count, 0, maximum)) + "X");
}

inline void setPressable(kv::Object holder, bool pressable) { holder.find<kv::Button>().setInteractable(pressable); }

}  // namespace hud
