#include "ads/BonusWait.h"

#include <charconv>
#include <system_error>

std::optional<std::uint64_t> parseMoment(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool bonusReady(std::uint64_t nowTicks, std::uint64_t lastTicks, float msToWait) {
  const std::uint64_t elapsedMs = (nowTicks - lastTicks) / 10000u;
  const float secondsLeft = (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
  return secondsLeft <= 0.0f;
}
