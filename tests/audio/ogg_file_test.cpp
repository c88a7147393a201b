// The web build's voice lines: espeak-ng's WAV compressed to Ogg Vorbis by sox at build time
// must decode to the same line, same rate and length, close to the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/sounds/ogg_file.h"
#include "content/sounds/wav_file.h"
#include "temp_folder.h"

namespace {

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the last Ogg page starts: pages are walked from the front by their own sizes.
std::size_t lastPageAt(const std::string& ogg) {
  std::size_t at = 0, last = 0;
  while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
    const std::size_t segments = std::uint8_t(ogg[at + 26]);
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) size += std::uint8_t(ogg[at + 27 + i]);
    last = at;
    at += size;
  }
  return last;
}

// Seals an edited page with a fresh checksum, so the decoder takes it as written.
void restamp(std::string& ogg, std::size_t pageAt) {
  std::size_t size = 27 + std::uint8_t(ogg[pageAt + 26]);
  for (std::size_t i = 0; i < std::uint8_t(ogg[pageAt + 26]); ++i) size += std::uint8_t(ogg[pageAt + 27 + i]);
  for (std::size_t i = 22; i < 26; ++i) ogg[pageAt + i] = 0;
  std::uint32_t crc = 0;
  for (std::size_t i = pageAt; i < pageAt + size; ++i) {
    crc ^= std::uint32_t(std::uint8_t(ogg[i])) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  for (std::size_t i = 0; i < 4; ++i) ogg[pageAt + 22 + i] = char(crc >> (8 * i));
}

void setGranule(std::string& ogg, std::size_t pageAt, std::uint64_t granule) {
  for (std::size_t i = 0; i < 8; ++i) ogg[pageAt + 6 + i] = char(granule >> (8 * i));
  restamp(ogg, pageAt);
}

// The tutorial times each step by its line's length, listed from the header before the line is
// decoded: the two must be the same to the last frame, in the native WAV and the web's Ogg.
TEST(VoiceLineLength, FromTheHeaderIsTheDecodedLengthOfEveryLineInBothFormats) {
  for (int i = 0; i < 7; ++i) {
    const std::string name = "tuto_" + std::to_string(i);
    std::string problem;
    const auto wav = engine::sounds::readWav(std::filesystem::path(KARVELO_TEST_VOICE_WAV_DIR) / (name + ".wav"), problem);
    ASSERT_TRUE(wav) << name << ": " << problem;
    const auto wavLength =
        engine::sounds::readWavLength(std::filesystem::path(KARVELO_TEST_VOICE_WAV_DIR) / (name + ".wav"), problem);
    ASSERT_TRUE(wavLength) << name << ": " << problem;
    const auto ogg = engine::sounds::readOgg(std::filesystem::path(KARVELO_TEST_VOICE_OGG_DIR) / (name + ".ogg"), problem);
    ASSERT_TRUE(ogg) << name << ": " << problem;
    const auto oggLength =
        engine::sounds::readOggLength(std::filesystem::path(KARVELO_TEST_VOICE_OGG_DIR) / (name + ".ogg"), problem);
    ASSERT_TRUE(oggLength) << name << ": " << problem;
    for (const auto& [pcm, length] : {std::pair{*wav, *wavLength}, std::pair{*ogg, *oggLength}}) {
      EXPECT_EQ(length.sampleRate, pcm.sampleRate) << name;
      EXPECT_EQ(length.frames, pcm.samples.size()) << name;
      EXPECT_EQ(length.seconds(), pcm.seconds()) << name;
    }
    EXPECT_EQ(ogg->samples.size(), wav->samples.size()) << name;  // the web's tutorial keeps the same time
  }
}

// A damaged file decodes to more or fewer frames than its last intact page states; the clip is
// what the page states, so the length read without decoding still holds.
TEST(OggFile, DamagedFilesDecodeToTheLengthTheirHeaderStates) {
  const std::string whole = bytesOf(KARVELO_TEST_VOICE_OGG);
  std::string problem;
  const auto intact = engine::sounds::readOgg(KARVELO_TEST_VOICE_OGG, problem);
  ASSERT_TRUE(intact) << problem;
  const std::size_t last = lastPageAt(whole);
  ASSERT_GT(last, 0u);
  std::string unflagged = whole;  // the decoder then plays the last packet out in full
  unflagged[last + 5] = 0;
  restamp(unflagged, last);
  std::string scrambled = whole;  // pages in the middle fail their checksum and are skipped
  for (std::size_t i = whole.size() * 2 / 5; i < whole.size() / 2; ++i) scrambled[i] = char(scrambled[i] ^ 0x5a);
  const struct {
    const char* name;
    std::string bytes;
    bool statesLength;
    bool keepsTheStart;  // what it gives is the intact line's start
  } cases[] = {
      {"cut off mid-download", whole.substr(0, whole.size() * 2 / 3), true, true},
      {"last page not marked last", unflagged, true, true},
      {"pages in the middle damaged", scrambled, true, false},
      {"cut before any page states a length", whole.substr(0, 5000), false, false},
  };
  const testsupport::TempFolder folder("karvelo-ogg");
  for (const auto& c : cases) {
    const auto path = folder.path() / "line.ogg";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const auto pcm = engine::sounds::readOgg(path, problem);
    ASSERT_TRUE(pcm) << c.name << ": " << problem;
    ASSERT_FALSE(pcm->empty()) << c.name;
    const auto length = engine::sounds::readOggLength(path, problem);
    ASSERT_EQ(length.has_value(), c.statesLength) << c.name << ": " << problem;
    if (length) {
      EXPECT_EQ(length->sampleRate, pcm->sampleRate) << c.name;
      EXPECT_EQ(length->frames, pcm->samples.size()) << c.name;
      EXPECT_EQ(length->seconds(), pcm->seconds()) << c.name;
    }
    if (c.keepsTheStart) {
      ASSERT_LE(pcm->samples.size(), intact->samples.size()) << c.name;
      EXPECT_TRUE(std::equal(pcm->samples.begin(), pcm->samples.end(), intact->samples.begin())) << c.name;
    }
  }
}

TEST(OggFile, ALengthPastAnyVoiceLineIsRefusedUnread) {
  std::string forged = bytesOf(KARVELO_TEST_VOICE_OGG);
  setGranule(forged, lastPageAt(forged), 0x7fffffffu);  // 27 hours at 22 kHz
  const testsupport::TempFolder folder("karvelo-ogg");
  const auto path = folder.path() / "line.ogg";
  std::ofstream(path, std::ios::binary) << forged;
  std::string problem;
  EXPECT_FALSE(engine::sounds::readOggLength(path, problem));
  EXPECT_NE(problem.find("2147483647"), std::string::npos) << problem;
  problem.clear();
  EXPECT_FALSE(engine::sounds::readOgg(path, problem));
  EXPECT_NE(problem.find("2147483647"), std::string::npos) << problem;
}

TEST(OggFile, DecodesTheCompressedVoiceLineToTheSameLine) {
  std::string problem;
  const auto wav = engine::sounds::readWav(KARVELO_TEST_VOICE_WAV, problem);
  ASSERT_TRUE(wav) << problem;
  const auto ogg = engine::sounds::readOgg(KARVELO_TEST_VOICE_OGG, problem);
  ASSERT_TRUE(ogg) << problem;
  EXPECT_EQ(ogg->sampleRate, wav->sampleRate);
  ASSERT_EQ(ogg->samples.size(), wav->samples.size());  // the tutorial times itself by the line's length
  // Lossy, but the same speech: the samples follow each other closely.
  double dot = 0, a2 = 0, b2 = 0;
  for (std::size_t i = 0; i < wav->samples.size(); ++i) {
    const double a = wav->samples[i], b = ogg->samples[i];
    dot += a * b;
    a2 += a * a;
    b2 += b * b;
  }
  ASSERT_GT(a2, 0);
  ASSERT_GT(b2, 0);
  EXPECT_GT(dot / std::sqrt(a2 * b2), 0.9);
  EXPECT_LT(std::filesystem::file_size(KARVELO_TEST_VOICE_OGG) * 4, std::filesystem::file_size(KARVELO_TEST_VOICE_WAV));
}

TEST(OggFile, FilesThatAreNotOggVorbisAreRefused) {
  const testsupport::TempFolder folder("karvelo-ogg");
  const std::string whole = bytesOf(KARVELO_TEST_VOICE_OGG);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", "this is not a recording at all"},
      {"headers only", whole.substr(0, 200)},
      {"wav", "RIFF\x24\0\0\0WAVEfmt "},
  };
  for (const Case& c : cases) {
    const auto path = folder.path() / "line.ogg";
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::string problem;
    EXPECT_FALSE(engine::sounds::readOgg(path, problem)) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
    problem.clear();
    EXPECT_FALSE(engine::sounds::readOggLength(path, problem)) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
  }
  std::string problem;
  EXPECT_FALSE(engine::sounds::readOgg(folder.path() / "absent.ogg", problem));
  EXPECT_EQ(problem, "cannot open");
}

}  // namespace
