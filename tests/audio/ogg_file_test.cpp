// The web build's voice lines: espeak-ng's WAV compressed to Ogg Vorbis by sox at build time
// must decode to the same line, same rate and length, close to the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/sounds/ogg_file.h"
#include "content/sounds/wav_file.h"
#include "temp_folder.h"

namespace {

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
  const std::string whole = [] {
    std::ifstream in(KARVELO_TEST_VOICE_OGG, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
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
  }
  std::string problem;
  EXPECT_FALSE(engine::sounds::readOgg(folder.path() / "absent.ogg", problem));
  EXPECT_EQ(problem, "cannot open");
}

}  // namespace
