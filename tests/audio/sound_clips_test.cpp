// The synthesised clips: right length, audible, never clipped, effects ending quietly, music
// loops joining without a seam, and the same sound on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/sounds/sounds.h"

namespace {

using engine::sounds::Pcm;

// The order counts as well as the names: the catalogue test joins this list, the music and the
// voice lines, and compares the result element by element.
const std::vector<std::string> kEffects = {"footstep", "coin", "light_pickup", "game_over", "victory", "death", "explosion"};
const std::vector<std::string> kMusic = {"music_0", "music_1", "music_2", "music_3"};

float seconds(const std::string& name) {
  for (const auto& [clip, length] : engine::sounds::catalogue()) {
    if (clip == name) return length;
  }
  // A negative length fails the length checks below, so a name absent from the catalogue cannot
  // pass unnoticed.
  return -1.0f;
}

double peakOf(const Pcm& pcm) {
  int peak = 0;
  // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits. That sample
  // gives a peak of exactly 1.0.
  for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
  return peak / 32768.0;
}

// Root mean square over the half-open range from..to, on a scale where full level is 1: samples
// all at 16384 give 0.5. An empty range gives 0, because the divisor is held to at least 1. The
// caller keeps to within the clip's size.
double rmsOf(const Pcm& pcm, std::size_t from, std::size_t to) {
  double energy = 0.0;
  for (std::size_t i = from; i < to; ++i) energy += double(pcm.samples[i]) * pcm.samples[i];
  return std::sqrt(energy / double(std::max<std::size_t>(1, to - from))) / 32768.0;
}

class EverySynthesisedClip : public testing::TestWithParam<std::string> {};

TEST_P(EverySynthesisedClip, HasItsCatalogueLengthAndIsAudibleWithoutClipping) {
  const Pcm& pcm = engine::sounds::get(GetParam());
  ASSERT_FALSE(pcm.empty());
  EXPECT_TRUE(pcm.sampleRate == 44100 || pcm.sampleRate == 22050) << pcm.sampleRate;
  // Half a sample period is allowed, about 0.00002 s at 22050 Hz, so the listed length must match
  // the sample count and not just come close.
  EXPECT_NEAR(pcm.seconds(), seconds(GetParam()), 0.5 / pcm.sampleRate);
  EXPECT_GT(rmsOf(pcm, 0, pcm.samples.size()), 0.01);
  // 0.97 of full scale lies just under 31785, so a waveform flattened against the 16-bit limit
  // fails here.
  EXPECT_LT(peakOf(pcm), 0.97);
  EXPECT_GT(peakOf(pcm), 0.3);
}

TEST_P(EverySynthesisedClip, IsTheSameOnEveryMaking) {
  const Pcm& kept = engine::sounds::get(GetParam());
  // make builds a separate clip while get hands back a kept one, so equal samples show the
  // synthesis is repeatable. The address check below shows that a second get returns the same
  // object.
  const Pcm fresh = engine::sounds::make(GetParam());
  EXPECT_EQ(fresh.sampleRate, kept.sampleRate);
  EXPECT_TRUE(fresh.samples == kept.samples);
  EXPECT_EQ(&engine::sounds::get(GetParam()), &kept) << "made again instead of kept";
}

INSTANTIATE_TEST_SUITE_P(Effects, EverySynthesisedClip, testing::ValuesIn(kEffects));
INSTANTIATE_TEST_SUITE_P(Music, EverySynthesisedClip, testing::ValuesIn(kMusic));

class EveryEffect : public testing::TestWithParam<std::string> {};

// A sound that stops on a non-zero sample clicks; a short effect must be over well before its end.
TEST_P(EveryEffect, StartsAtOnceAndEndsInSilence) {
  const Pcm& pcm = engine::sounds::get(GetParam());
  ASSERT_GT(pcm.samples.size(), 2000u);
  const std::size_t n = pcm.samples.size();
  EXPECT_LE(std::abs(int(pcm.samples.back())), 8);
  // The last fiftieth of the clip: for 22050 samples, the final 441. The size check above makes
  // this at least 40 samples.
  EXPECT_LT(rmsOf(pcm, n - n / 50, n), 0.01);
  // Punchy: loud within its first tenth of a second.
  EXPECT_GT(rmsOf(pcm, 0, std::size_t(0.1 * pcm.sampleRate)), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, testing::ValuesIn(kEffects));

class EveryMusicLoop : public testing::TestWithParam<std::string> {};

TEST_P(EveryMusicLoop, LastsTwentyToFortySecondsAndIsMusic) {
  EXPECT_TRUE(engine::sounds::isMusic(GetParam()));
  EXPECT_GE(seconds(GetParam()), 20.0f);
  EXPECT_LE(seconds(GetParam()), 40.0f);
}

// Played looping, the last sample is followed by the first: that step must be no larger than the
// steps the music takes around it, and the music must not fade or fall silent towards the join.
TEST_P(EveryMusicLoop, JoinsItsEndToItsStartWithoutASeam) {
  const Pcm& pcm = engine::sounds::get(GetParam());
  ASSERT_GT(pcm.samples.size(), 48000u);
  const auto& s = pcm.samples;
  const std::size_t n = s.size();
  // The step a listener gets when playback wraps from the last sample to the first.
  const int seam = std::abs(int(s[0]) - int(s[n - 1]));
  int around = 0;
  const std::size_t window = std::size_t(pcm.sampleRate / 100);  // 10 ms
  for (std::size_t i = 1; i < window; ++i) {
    // Each pass takes one step from the opening 10 ms and one from the closing 10 ms. The wrap
    // itself is left out, or the seam would be compared with itself.
    around = std::max({around, std::abs(int(s[i]) - int(s[i - 1])), std::abs(int(s[n - i]) - int(s[n - i - 1]))});
  }
  // The floor of 16 keeps a tiny step from failing when the music near the join is almost still.
  EXPECT_LE(seam, std::max(around, 16)) << "step across the loop point " << seam << ", around it " << around;
  std::vector<double> levels;
  for (std::size_t at = 0; at + window <= n; at += window) levels.push_back(rmsOf(pcm, at, at + window));
  // Only the middle element has to be in its sorted place, so a full sort is not needed. For an
  // even count this is the upper of the two middle levels.
  std::nth_element(levels.begin(), levels.begin() + std::ptrdiff_t(levels.size() / 2), levels.end());
  const double median = levels[levels.size() / 2];
  EXPECT_GT(rmsOf(pcm, n - window, n), 0.05 * median) << "the loop fades out before its end";
  EXPECT_GT(rmsOf(pcm, 0, window), 0.05 * median) << "the loop fades in from its start";
}

INSTANTIATE_TEST_SUITE_P(Music, EveryMusicLoop, testing::ValuesIn(kMusic));

TEST(SoundCatalogue, ListsEveryClipOnceWithItsLength) {
  std::vector<std::string> expected = kEffects;
  expected.insert(expected.end(), kMusic.begin(), kMusic.end());
  for (int i = 0; i < engine::sounds::kVoiceLineCount; ++i) expected.push_back("tuto_" + std::to_string(i));
  std::vector<std::string> listed;
  for (const auto& [name, length] : engine::sounds::catalogue()) {
    listed.push_back(name);
    EXPECT_GT(length, 0.1f) << name;
  }
  // Comparing whole vectors catches a missing name, an extra one, a duplicate and a changed order
  // alike.
  EXPECT_EQ(listed, expected);
}

TEST(SoundCatalogue, UnknownNameGivesAnEmptyClipAndOneLogLine) {
  std::vector<std::string> lines;
  const Pcm& pcm = engine::sounds::get("trumpet", [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_TRUE(pcm.empty());
  EXPECT_FALSE(engine::sounds::isMusic("trumpet"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("trumpet"), std::string::npos);
}

TEST(SoundCatalogue, PicksOneLoopPerBandOfTenLevels) {
  const struct {
    int level;
    const char* loop;
  } cases[] = {{0, "music_0"},  {9, "music_0"},  {10, "music_1"}, {19, "music_1"},
               {20, "music_2"}, {29, "music_2"}, {30, "music_3"}, {75, "music_3"}};
  // The cases sit on both sides of each boundary, such as 9 and 10. Level 75 shows that the last
  // loop serves everything tried from 30 up, with no further band.
  for (const auto& c : cases) EXPECT_EQ(engine::sounds::musicForLevel(c.level), c.loop) << c.level;
}

}  // namespace
