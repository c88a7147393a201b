// Reading the voice files: what espeak-ng writes, and files that are not what they should be.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/sounds/wav_file.h"

namespace {

// The defaults describe a file the reader accepts, so each test case names only the field it
// changes.
struct WavShape {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::uint32_t declaredDataBytes = 0xffffffffu;  // replaced by the true size unless set
  bool extraChunkFirst = false;
};

// Writes the low bytes of v, least significant first, as WAV numbers are stored: 22050 is 0x5622,
// so two bytes come out as 22 56.
void put(std::vector<char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
}

void tag(std::vector<char>& out, std::string_view text) {
  for (char c : text) out.push_back(c);
}

// Builds a whole file in memory: 44 bytes of headers without the extra chunk, then two bytes per
// sample. The shape changes what the headers claim, not how the samples are written, so a case
// with 8 bits or two channels still carries the same 16-bit data.
std::vector<char> wavBytes(const WavShape& shape, const std::vector<std::int16_t>& samples) {
  std::vector<char> out;
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  tag(out, "RIFF");
  put(out, 0, 4);  // left unpatched, as a streaming writer does
  tag(out, "WAVE");
  if (shape.extraChunkFirst) {
    tag(out, "LIST");
    // The size says 3 and leaves out the padding byte, so a reader has to step over 4 bytes to
    // land on the format chunk.
    put(out, 3, 4);
    tag(out, "abc");  // odd size, padded
    out.push_back(0);
  }
  tag(out, "fmt ");
  put(out, 16, 4);
  put(out, shape.format, 2);
  put(out, shape.channels, 2);
  put(out, shape.rate, 4);
  put(out, shape.rate * shape.channels * 2, 4);
  put(out, shape.channels * 2u, 2);
  put(out, shape.bits, 2);
  tag(out, "data");
  put(out, shape.declaredDataBytes == 0xffffffffu ? dataBytes : shape.declaredDataBytes, 4);
  // Negative samples go out in two's complement: -1000 becomes 0xFC18, written as 18 FC.
  for (std::int16_t s : samples) put(out, std::uint16_t(s), 2);
  return out;
}

class WavFile : public testing::Test {
 protected:
  std::filesystem::path write(const std::vector<char>& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // file is complete before a reader opens it. Opening also truncates, so a shorter case keeps
    // no tail from a longer one.
    std::ofstream(path_, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // The process id keeps test processes running side by side from overwriting each other's file.
  std::filesystem::path path_ = std::filesystem::path(testing::TempDir()) / ("karvelo-wav-" + std::to_string(getpid()) + ".wav");
};

// Both 16-bit extremes and a negative value are here to expose mistakes in sign or byte order.
const std::vector<std::int16_t> kSamples = {0, 1000, -1000, 32767, -32768, 7};

TEST_F(WavFile, ReadsMono16BitPcmWithItsRate) {
  const struct {
    WavShape shape;
    std::size_t expectedSamples;
  } cases[] = {
      {{}, kSamples.size()},
      {{.extraChunkFirst = true}, kSamples.size()},
      // A data size never patched after streaming: the samples that are there.
      {{.declaredDataBytes = 0x7ffff000u}, kSamples.size()},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto pcm = engine::sounds::readWav(write(wavBytes(c.shape, kSamples)), problem);
    ASSERT_TRUE(pcm.has_value()) << problem;
    EXPECT_EQ(pcm->sampleRate, 22050);
    ASSERT_EQ(pcm->samples.size(), c.expectedSamples);
    EXPECT_EQ(pcm->samples, kSamples);
    // Read from the headers alone, the length is the one the samples give.
    const auto length = engine::sounds::readWavLength(path_, problem);
    ASSERT_TRUE(length.has_value()) << problem;
    EXPECT_EQ(length->sampleRate, 22050);
    // In the last case the declared size would mean over a billion frames. The expected six come
    // from the 12 data bytes the file really holds.
    EXPECT_EQ(length->frames, c.expectedSamples);
  }
}

TEST_F(WavFile, RefusesWhatIsNotMono16BitPcm) {
  const WavShape cases[] = {{.format = 3}, {.channels = 2}, {.bits = 8}};
  for (const auto& shape : cases) {
    std::string problem;
    EXPECT_FALSE(engine::sounds::readWav(write(wavBytes(shape, kSamples)), problem).has_value());
    EXPECT_FALSE(problem.empty());
    std::string lengthProblem;
    EXPECT_FALSE(engine::sounds::readWavLength(path_, lengthProblem).has_value());
    // Both readers must refuse for the same stated reason, so the length check cannot drift from
    // the full read.
    EXPECT_EQ(lengthProblem, problem);
  }
}

TEST_F(WavFile, RefusesMissingShortAndForeignFiles) {
  std::string problem;
  // Must come before the first write, while nothing exists at the path yet.
  EXPECT_FALSE(engine::sounds::readWav(path_, problem).has_value()) << "no file at all";
  EXPECT_FALSE(engine::sounds::readWavLength(path_, problem).has_value()) << "no file at all";
  // 56 bytes in all: 44 of headers and 12 of samples. Cutting at 10 stops inside the WAVE tag, and
  // cutting at 30 leaves 10 of the format chunk's 16 bytes.
  const std::vector<char> whole = wavBytes({}, kSamples);
  const std::vector<std::vector<char>> broken = {
      {},
      std::vector<char>(whole.begin(), whole.begin() + 10),
      std::vector<char>(whole.begin(), whole.begin() + 30),  // the format chunk cut short
      {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& bytes : broken) {
    // Cleared on each pass, so a message left by the previous file cannot satisfy the check that
    // this one was explained.
    problem.clear();
    EXPECT_FALSE(engine::sounds::readWav(write(bytes), problem).has_value()) << bytes.size() << " bytes";
    EXPECT_FALSE(problem.empty());
    std::string lengthProblem;
    EXPECT_FALSE(engine::sounds::readWavLength(path_, lengthProblem).has_value()) << bytes.size() << " bytes";
    EXPECT_EQ(lengthProblem, problem) << bytes.size() << " bytes";
  }
}

}  // namespace
