#include "content/sounds/ogg_file.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

// Natively the decoder comes from Debian's libstb; the web build has no such library and
// compiles the decoder here, once.
#ifndef __EMSCRIPTEN__
#define STB_VORBIS_HEADER_ONLY
#endif
#define STB_VORBIS_NO_STDIO
#include "stb_vorbis.h"

namespace engine::sounds {

std::optional<Pcm> readOgg(const std::filesystem::path& path, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problem = "cannot open";
    return std::nullopt;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4 || bytes.size() > std::size_t(INT_MAX)) {
    problem = "not an Ogg Vorbis file";
    return std::nullopt;
  }
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &decoded);
  const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
  if (frames <= 0 || channels <= 0 || rate <= 0 || !decoded) {
    problem = frames == 0 ? "no samples" : "not an Ogg Vorbis file";
    return std::nullopt;
  }
  Pcm pcm;
  pcm.sampleRate = rate;
  pcm.samples.resize(std::size_t(frames));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += decoded[i * std::size_t(channels) + std::size_t(c)];
    pcm.samples[i] = std::int16_t(sum / channels);
  }
  return pcm;
}

}  // namespace engine::sounds
