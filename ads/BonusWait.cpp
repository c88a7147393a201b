/*
 * Turns stored text into a moment and tests a wait by subtracting elapsed milliseconds from the
 * required ones.
 */
#include "ads/BonusWait.h"

#include "flow/Keys.h"

std::optional<std::uint64_t> parseMoment(std::string_view text) {
  std::uint64_t value = 0;
  if (!keys::parseMoment(text, value)) return std::nullopt;
  return value;
}

bool bonusReady(std::uint64_t nowTicks, std::uint64_t lastTicks, float msToWait) {
  // 10,000 ticks make a millisecond. With a wait of 2000 ms, 15,000,000 ticks are 1500 ms and
  // leave 0.5 s; exactly 2000 ms leaves 0, which already counts as ready.
  const std::uint64_t elapsedMs = (nowTicks - lastTicks) / 10000u;
  const float secondsLeft = (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
  return secondsLeft <= 0.0f;
}
