// The tutorial's voice lines: the exact words the HUD shows, spoken and found at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/sounds/sounds.h"

namespace {

// Written out again here on purpose: a slip in the one list the build speaks from shows up.
const char* const kLines[] = {
    "Welcome to Karvelo",
    " in the bottom left corner you can find the joy stick that will help you move around ... Try it out !!",
    "excellent !!! , Now try to reach the end goal",
    "ow ?! It's too dark ? , Yeah my bad  ... Here !! You can use your light ability to see the path ahead of you",
    "The light will not stay for long so try to remember the way out before it's dark again , and you only have "
    "limited tries each level",
    "Excellent !! now go get the Win !!!",
    "be careful of bumping into obstacles tho ! Everything here can and will kill you  , even walls !",
};

// The bytes this process has read from files so far, as Linux counts them; nothing elsewhere.
std::optional<long long> bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return std::nullopt;
}

// The scene lists every clip with its length when it starts; the voice lines are decoded when
// first played. Listing them reads their headers only: far less than decoding them reads.
TEST(VoiceLines, AreListedFromTheirHeadersAndReadInFullOnlyWhenPlayed) {
  const auto start = bytesReadSoFar();
  if (!start) GTEST_SKIP() << "no /proc/self/io here to count what is read";
  std::vector<std::string> problems;
  const auto log = [&](std::string_view line) { problems.emplace_back(line); };
  const auto all = engine::sounds::catalogue(log);
  const long long listing = *bytesReadSoFar() - *start;
  for (int i = 0; i < 7; ++i) ASSERT_FALSE(engine::sounds::get("tuto_" + std::to_string(i), log).empty()) << i;
  const long long playing = *bytesReadSoFar() - *start - listing;
  EXPECT_GT(playing, 7 * 10000) << "the recordings were not read when played";
  EXPECT_LT(listing * 20, playing) << "listing read " << listing << " bytes, playing " << playing;
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(VoiceLines, HaveTheTutorialsExactWords) {
  ASSERT_EQ(engine::sounds::kVoiceLineCount, 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(engine::sounds::voiceText(i), kLines[i]) << "line " << i;
  EXPECT_EQ(engine::sounds::voiceText(-1), "");
  EXPECT_EQ(engine::sounds::voiceText(7), "");
}

TEST(VoiceLines, AreSpokenAtALengthThatFitsTheirWords) {
  std::vector<std::string> problems;
  const auto log = [&](std::string_view line) { problems.emplace_back(line); };
  const auto all = engine::sounds::catalogue(log);
  for (int i = 0; i < 7; ++i) {
    const std::string name = "tuto_" + std::to_string(i);
    const engine::sounds::Pcm& pcm = engine::sounds::get(name, log);
    ASSERT_FALSE(pcm.empty()) << name;
    EXPECT_EQ(pcm.sampleRate, 22050) << name;
    float listed = -1.0f;
    for (const auto& [clip, length] : all) {
      if (clip == name) listed = length;
    }
    EXPECT_EQ(listed, pcm.seconds()) << name;  // listed from the header, then decoded
    // espeak-ng speaks English at roughly 12 to 20 characters a second, with a little silence
    // around: a line far off that was spoken from other words, or cut short.
    const double perCharacter = pcm.seconds() / double(std::string(kLines[i]).size());
    EXPECT_GT(perCharacter, 0.03) << name;
    EXPECT_LT(perCharacter, 0.12) << name;
    int peak = 0;
    for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 3000) << name;
  }
  EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
