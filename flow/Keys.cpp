/*
 * Builds the numbered skin keys and converts stored moments to and from decimal text.
 */
#include "flow/Keys.h"

#include "platform/std_compat.h"

namespace keys {

std::string skinSold(int n) { return "Is" + std::to_string(n) + "SkinSold"; }

bool parseMoment(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return false;
  // Refuses signs and spaces before parsing.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::uint64_t v = 0;
  const auto [end, ec] = kv::fromChars(text.data(), text.data() + text.size(), v);
  // 18446744073709551616, one past the 64-bit limit, fails here and leaves `out` untouched.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

std::string formatMoment(std::uint64_t ticks) { return std::to_string(ticks); }

std::string quotedForLog(std::string_view text) {
  // A text of 70 bytes shows its first 64, then "..." and "(70 bytes)".
  constexpr std::size_t kShown = 64;
  if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace keys
