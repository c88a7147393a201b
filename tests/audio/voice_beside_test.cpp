// Voice lines put beside the game, some of them damaged: the catalogue lists each with the
// length it will play for, from the file the game will play, and says once what cannot be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/sounds/sounds.h"
#include "content/sounds/wav_file.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whole or not at all, should another run of this test be laying out the same files.
void put(const fs::path& path, const std::string& bytes) {
  const fs::path partial = path.string() + ".part" + std::to_string(getpid());
  std::ofstream(partial, std::ios::binary) << bytes;
  fs::rename(partial, path);
}

TEST(VoiceLinesBesideTheGame, AreListedAtTheLengthTheyPlayForAndDamageIsLoggedOnce) {
  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "voice";
  fs::remove_all(beside);
  fs::create_directories(beside);
  const fs::path wavs(KARVELO_TEST_VOICE_WAV_DIR), oggs(KARVELO_TEST_VOICE_OGG_DIR);
  const std::string ogg1 = bytesOf(oggs / "tuto_1.ogg"), ogg5 = bytesOf(oggs / "tuto_5.ogg");
  put(beside / "tuto_1.ogg", ogg1.substr(0, ogg1.size() * 2 / 3));  // cut short: a shorter line
  put(beside / "tuto_2.wav", "this is not a recording");
  put(beside / "tuto_3.ogg", bytesOf(oggs / "tuto_3.ogg").substr(0, 200));
  put(beside / "tuto_4.wav", bytesOf(wavs / "tuto_4.wav").substr(0, 30));
  put(beside / "tuto_5.ogg", ogg5.substr(0, 5000));          // no page states its length: decoded to learn it
  put(beside / "tuto_5.wav", bytesOf(wavs / "tuto_0.wav"));  // passed over for the .ogg

  std::vector<std::string> lines;
  const auto log = [&](std::string_view line) { lines.emplace_back(line); };
  std::map<std::string, float> listed;
  for (const auto& [name, seconds] : engine::sounds::catalogue(log)) listed[name] = seconds;
  const std::vector<std::string> expected = {
      "sounds: could not read voice line " + (beside / "tuto_2.wav").string() + ": not a WAV file",
      "sounds: could not read voice line " + (beside / "tuto_3.ogg").string() + ": not an Ogg Vorbis file",
      "sounds: could not read voice line " + (beside / "tuto_4.wav").string() + ": no PCM format chunk before the sound data",
  };
  EXPECT_EQ(lines, expected);
  for (const auto& [name, seconds] : engine::sounds::catalogue(log)) EXPECT_EQ(seconds, listed[name]) << name;

  std::string problem;
  const auto built1 = engine::sounds::readWavLength(wavs / "tuto_1.wav", problem);
  ASSERT_TRUE(built1) << problem;
  EXPECT_GT(listed["tuto_1"], 1.0f);
  EXPECT_LT(listed["tuto_1"], built1->seconds()) << "the build's tuto_1.wav was listed, not the copy beside the game";
  for (const char* damaged : {"tuto_2", "tuto_3", "tuto_4"}) EXPECT_EQ(listed[damaged], 0.0f) << damaged;
  for (int i = 0; i < 7; ++i) {
    const std::string name = "tuto_" + std::to_string(i);
    const engine::sounds::Pcm& pcm = engine::sounds::get(name, log);
    EXPECT_EQ(pcm.seconds(), listed[name]) << name;
  }
  EXPECT_EQ(lines, expected) << "logged again when played";
  const auto tuto0 = engine::sounds::readWavLength(wavs / "tuto_0.wav", problem);
  ASSERT_TRUE(tuto0) << problem;
  EXPECT_NE(listed["tuto_5"], tuto0->seconds()) << "the .wav beside the game was taken before the .ogg";
  EXPECT_GT(listed["tuto_5"], 0.1f);
}

}  // namespace
