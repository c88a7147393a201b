// Counts and coins read from the save may hold anything, up to the int32 limits: sums and
// doublings stop at those limits instead of wrapping around (a full wallet stays full).
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace counts {

constexpr std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
constexpr std::int32_t add(std::int32_t a, std::int64_t b) { return clamp32(std::int64_t{a} + b); }
constexpr std::int32_t twice(std::int32_t a) { return clamp32(std::int64_t{a} * 2); }

}  // namespace counts
