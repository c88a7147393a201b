#include "content/sounds/ogg_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/safe_read.h"

// Natively the decoder comes from Debian's libstb; the web build has no such library and
// compiles the decoder here, once.
#ifndef __EMSCRIPTEN__
#define STB_VORBIS_HEADER_ONLY
#endif
#define STB_VORBIS_NO_STDIO
#include "stb_vorbis.h"

namespace engine::sounds {
namespace {

// As for the WAV files: far past any voice line. A stated length is held to the same bound (64
// MiB of 16-bit samples), so a damaged last page cannot ask for gigabytes of silence.
constexpr std::size_t kMostBytes = std::size_t{64} << 20;
constexpr std::size_t kMostFrames = kMostBytes / 2;

struct Closer {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using Stream = std::unique_ptr<stb_vorbis, Closer>;

struct Opened {
  std::string bytes;  // the decoder reads from these: they outlive `stream`
  Stream stream;
  int sampleRate = 0;
  int channels = 0;
  std::size_t statedFrames = 0;  // 0: the file states no length
};

// Reads the file and its three header packets. The decoder also decodes the first audio packet
// here; the rest waits for stb_vorbis_get_frame_*.
bool open(const std::filesystem::path& path, Opened& file, std::string& problem) {
  std::string why;
  ReadRefusal refusal = ReadRefusal::None;
  std::optional<std::string> read = readSmallFile(path, kMostBytes, why, &refusal);
  if (!read) {
    problem = refusal == ReadRefusal::CannotOpen ? "cannot open" : why;
    return false;
  }
  file.bytes = std::move(*read);
  if (file.bytes.size() < 4 || file.bytes.size() > std::size_t(INT_MAX)) {
    problem = "not an Ogg Vorbis file";
    return false;
  }
  int error = 0;
  file.stream.reset(
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(file.bytes.data()), int(file.bytes.size()), &error, nullptr));
  if (!file.stream) {
    problem = "not an Ogg Vorbis file";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(file.stream.get());
  if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > unsigned(INT_MAX)) {
    problem = "not an Ogg Vorbis file";
    return false;
  }
  file.sampleRate = int(info.sample_rate);
  file.channels = info.channels;
  // The granule position of the last page found; stb_vorbis gives 0 when there is none.
  file.statedFrames = stb_vorbis_stream_length_in_samples(file.stream.get());
  if (file.statedFrames > kMostFrames) {
    problem = "states " + std::to_string(file.statedFrames) + " samples, more than the " + std::to_string(kMostFrames) +
              " a voice line may have";
    return false;
  }
  return true;
}

}  // namespace

std::optional<Pcm> readOgg(const std::filesystem::path& path, std::string& problem) {
  Opened file;
  if (!open(path, file, problem)) return std::nullopt;
  const std::size_t channels = std::size_t(file.channels);
  const std::size_t wanted = file.statedFrames > 0 ? file.statedFrames : kMostFrames;
  Pcm pcm;
  pcm.sampleRate = file.sampleRate;
  pcm.samples.reserve(file.statedFrames);
  // One decoded frame is at most half the longest Vorbis block (8192) per channel.
  std::vector<short> frame(channels * 4096);
  while (pcm.samples.size() < wanted) {
    const int got = stb_vorbis_get_frame_short_interleaved(file.stream.get(), file.channels, frame.data(), int(frame.size()));
    if (got <= 0) break;
    const std::size_t take = std::min(std::size_t(got), wanted - pcm.samples.size());
    for (std::size_t i = 0; i < take; ++i) {
      int sum = 0;
      for (std::size_t c = 0; c < channels; ++c) sum += frame[i * channels + c];
      pcm.samples.push_back(std::int16_t(sum / file.channels));
    }
  }
  if (file.statedFrames > 0) {
    // The length catalogue() reads from the last page, without decoding, is the clip's length.
    pcm.samples.resize(file.statedFrames, 0);
  } else if (pcm.samples.empty()) {
    problem = "no samples";
    return std::nullopt;
  }
  return pcm;
}

std::optional<ClipLength> readOggLength(const std::filesystem::path& path, std::string& problem) {
  Opened file;
  if (!open(path, file, problem)) return std::nullopt;
  if (file.statedFrames == 0) {
    problem = "states no length";
    return std::nullopt;
  }
  return ClipLength{file.sampleRate, file.statedFrames};
}

}  // namespace engine::sounds
