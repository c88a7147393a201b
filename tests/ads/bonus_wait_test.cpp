// Reading the stored moment of the last victory bonus, and the bonus's wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "ads/BonusWait.h"

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// The whole text must be digits: one stray character gives no value, so "12a" is not read as 12.
// Leading zeros are accepted, and the largest 64-bit value still passes while the next one is
// refused.
TEST(BonusWait, parseMomentTakesBareDecimalDigitsWithin64Bits) {
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> moment;
  };
  const Case cases[] = {
      {"0", 0},
      {"638412345678901234", 638412345678901234ull},
      {"007", 7},
      {"18446744073709551615", kMax},
      {"18446744073709551616", std::nullopt},  // one past the range
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12a", std::nullopt},
      {"0x1f", std::nullopt},
      {"1.5", std::nullopt},
      {"1,000", std::nullopt},
      {"\xef\xbc\x91", std::nullopt},  // a full-width one
  };
  for (const Case& c : cases) EXPECT_EQ(parseMoment(c.text), c.moment) << '"' << c.text << '"';
}

TEST(BonusWait, readyOnceTheWaitHasPassed) {
  // Elapsed ticks count in whole milliseconds: 9,999 ticks are 0 ms and fail a 1 ms wait, while
  // 10,000,000 are 1000 ms and just meet a wait of 1000.
  constexpr std::uint64_t kMs = 10000;  // ticks per millisecond
  constexpr std::uint64_t t = 638412345678901234ull;
  struct Case {
    const char* name;
    std::uint64_t now, last;
    float msToWait;
    bool ready;
  };
  // A last moment of 0 needs no special case, as the time since then far exceeds the 43,200,000 ms
  // wait.
  const Case cases[] = {
      {"neverClaimed", t, 0, 12.f * 3600 * 1000, true},
      {"justClaimed", t, t, 1000, false},
      {"oneMillisecondShort", t + 999 * kMs, t, 1000, false},
      {"exactlyOver", t + 1000 * kMs, t, 1000, true},
      {"partOfAMillisecondDoesNotCount", t + kMs - 1, t, 1, false},
      {"noWait", t, t, 0, true},
      {"negativeWait", t, t, -5, true},
      {"clockSetBack", t - 1, t, 12.f * 3600 * 1000, true},  // wraps to a huge elapsed time
  };
  // The case's name is printed on failure, since the tick values alone would not identify it.
  for (const Case& c : cases) EXPECT_EQ(bonusReady(c.now, c.last, c.msToWait), c.ready) << c.name;
}

}  // namespace
