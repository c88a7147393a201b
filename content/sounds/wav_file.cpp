#include "content/sounds/wav_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/safe_read.h"

namespace engine::sounds {
namespace {

std::uint32_t little32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t little16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::optional<Pcm> readWav(const std::filesystem::path& path, std::string& problem) {
  // A voice line is a few seconds of 22 kHz mono; 64 MiB is far past any of them.
  std::string why;
  const std::optional<std::string> read = readSmallFile(path, std::size_t{64} << 20, why);
  if (!read) {
    problem = why;
    return std::nullopt;
  }
  const std::vector<unsigned char> bytes(read->begin(), read->end());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    problem = "not a WAV file";
    return std::nullopt;
  }
  bool haveFormat = false;
  Pcm pcm;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t body = at + 8;
    // A writer that streamed its output may leave the size unpatched: read what is there.
    const std::size_t size = std::min<std::size_t>(little32(chunk + 4), bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      const unsigned char* f = bytes.data() + body;
      if (little16(f) != 1 || little16(f + 2) != 1 || little16(f + 14) != 16) {
        problem = "not mono 16-bit PCM";
        return std::nullopt;
      }
      pcm.sampleRate = int(little32(f + 4));
      haveFormat = pcm.sampleRate > 0;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) break;
      pcm.samples.resize(size / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = std::int16_t(little16(bytes.data() + body + 2 * i));
      }
      return pcm;
    }
    at = body + size + (size & 1);
  }
  problem = haveFormat ? "no sound data" : "no PCM format chunk before the sound data";
  return std::nullopt;
}

}  // namespace engine::sounds
