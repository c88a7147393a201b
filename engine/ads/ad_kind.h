// The three kinds of ad the game shows, told apart by the ad unit's name.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class AdKind : std::uint8_t { Banner, Interstitial, Rewarded, Other };
inline constexpr int kAdKindCount = 4;

// "Banner" is the banner; a unit whose name holds "Interstitial" or "Rewarded" is of that kind.
AdKind adKindOfUnit(std::string_view unit);
std::string_view adKindName(AdKind kind);                  // "banner", "interstitial", ...
std::optional<AdKind> adKindNamed(std::string_view name);  // the inverse, for scripts

}  // namespace engine
