// The victory bonus's wait. Moments are ticks of 100 ns of local time from the start of
// year 1, stored as bare decimal text.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The moment a stored text names: decimal digits only, within 64 bits; otherwise none.
std::optional<std::uint64_t> parseMoment(std::string_view text);

// Whether msToWait milliseconds have passed since lastTicks. The difference is taken in
// unsigned 64 bits, so a clock set back before lastTicks counts as a very long wait.
bool bonusReady(std::uint64_t nowTicks, std::uint64_t lastTicks, float msToWait);
