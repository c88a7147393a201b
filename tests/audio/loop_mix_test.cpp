// A music loop is made in a mix that wraps: whatever rings past the end sounds again from the
// start, exactly as it would had the music gone on. That is what lets a loop repeat unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "content/sounds/instruments.h"
#include "content/sounds/mix.h"

namespace {

using engine::sounds::Mix;

constexpr int kRate = 22050;
constexpr std::size_t kLoop = kRate;  // one second

// The same notes in a wrapping one-second mix and in a three-second mix that simply goes on.
struct Both {
  Mix loop{kLoop, kRate, true};
  Mix longer{3 * kLoop, kRate, false};
};

// The loop equals the longer mix folded onto one second. Both come out scaled to the same peak,
// so the fold is scaled the same way before comparing.
void expectFolded(const Mix& loop, const Mix& longer) {
  const engine::sounds::Pcm loopPcm = loop.toPcm(0.5f);
  const engine::sounds::Pcm longPcm = longer.toPcm(0.5f);
  std::vector<double> folded(kLoop, 0.0);
  for (std::size_t i = 0; i < longPcm.samples.size(); ++i) folded[i % kLoop] += longPcm.samples[i];
  double peak = 0.0;
  for (double v : folded) peak = std::max(peak, std::abs(v));
  ASSERT_GT(peak, 0.0);
  long worst = 0;
  for (std::size_t i = 0; i < kLoop; ++i) {
    const long expected = std::lrint(folded[i] / peak * 0.5 * 32767.0);
    worst = std::max(worst, std::labs(expected - loopPcm.samples[i]));
  }
  EXPECT_LE(worst, 2) << "largest difference from the folded mix, in 16-bit steps";
}

TEST(LoopMix, ANoteRingingPastTheEndCarriesOnFromTheStart) {
  Both both;
  const double keys[] = {220.0, 277.18, 329.63};
  for (Mix* mix : {&both.loop, &both.longer}) {
    engine::sounds::pad(*mix, {std::size_t(0.8 * kRate), 0.5, 0.0, 0.5f}, keys, 0.05, 0.6, 1500.0f, 7.0f);
    engine::sounds::pluck(*mix, {std::size_t(0.95 * kRate), 0.0, 440.0, 0.5f}, 0.5, 0.6f);
    engine::sounds::kick(*mix, std::size_t(0.99 * kRate), 0.8f);
  }
  expectFolded(both.loop, both.longer);
  EXPECT_NE(both.loop.toPcm(0.5f).samples[std::size_t(0.1 * kRate)], 0) << "the ringing reaches into the start";
}

TEST(LoopMix, EchoesPastTheEndComeBackAtTheStart) {
  Both both;
  for (Mix* mix : {&both.loop, &both.longer}) {
    engine::sounds::pluck(*mix, {std::size_t(0.7 * kRate), 0.0, 660.0, 0.5f}, 0.2, 0.6f);
    mix->echo(0.25, 0.5f, 4);
  }
  expectFolded(both.loop, both.longer);
}

}  // namespace
