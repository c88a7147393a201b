// How the HUD writes counts: a power-up count is the number followed by "X", the coins the
// amount followed by " LC". The label is the first text label on the object or below it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace play {

inline void writeCount(kv::Object holder, std::int32_t count) { holder.find<kv::Text>().setText(std::to_string(count) + "X"); }

inline std::string coinText(std::int32_t coins) { return std::to_string(coins) + " LC"; }

}  // namespace play
