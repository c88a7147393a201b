// karvelo-sounds [--write DIR]: makes every clip afresh, prints its length, peak, loudness and
// the time it took, and with --write saves each as DIR/NAME.wav.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "content/sounds/sounds.h"

namespace {

// Splits the value by shifts, lowest byte first, so the file is little-endian whatever the host's
// byte order: 44100 (0xAC44) goes out as 44 AC 00 00.
void put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  out.write(b, 2);
}

bool writeWav(const std::string& path, const engine::sounds::Pcm& pcm) {
  std::ofstream out(path, std::ios::binary);
  const auto bytes = std::uint32_t(pcm.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows its own field: 4 bytes of WAVE, 24 of format chunk, 8 of
  // data header, then the samples. 1000 samples give 2000 bytes and a size of 2036.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, std::uint32_t(pcm.sampleRate));
  put32(out, std::uint32_t(pcm.sampleRate * 2));
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (std::int16_t s : pcm.samples) put16(out, std::uint16_t(s));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Saving needs exactly these two arguments; with none the clips are only measured, and anything
  // else ends with status 2.
  const char* folder = argc == 3 && std::strcmp(argv[1], "--write") == 0 ? argv[2] : nullptr;
  if (argc != 1 && !folder) {
    std::fprintf(stderr, "usage: karvelo-sounds [--write DIR]\n");
    return 2;
  }
  const auto log = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); };
  double totalMs = 0.0;
  int failures = 0;
  for (const auto& [name, seconds] : engine::sounds::catalogue(log)) {
    const auto start = std::chrono::steady_clock::now();
    const engine::sounds::Pcm pcm = engine::sounds::make(name, log);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Voice lines are read from disk, so their time stays out of the synthesis total.
    if (name.rfind("tuto_", 0) != 0) totalMs += ms;
    double peak = 0.0, energy = 0.0;
    for (std::int16_t s : pcm.samples) {
      peak = std::fmax(peak, std::fabs(s / 32768.0));
      energy += (s / 32768.0) * (s / 32768.0);
    }
    const double rms = pcm.samples.empty() ? 0.0 : std::sqrt(energy / double(pcm.samples.size()));
    // The floor keeps log10 away from zero: a silent or empty clip prints -180 dBFS. The length
    // shown is the catalogue's, not one counted from these samples.
    std::printf("%-13s %7.3f s  %5d Hz  peak %.3f  rms %6.1f dBFS  %7.2f ms\n", name.c_str(), seconds, pcm.sampleRate, peak,
                20.0 * std::log10(std::fmax(rms, 1e-9)), ms);
    // An empty clip counts as a failure and writes no file; one failure is enough for exit status
    // 1.
    if (pcm.empty()) ++failures;
    if (folder && !pcm.empty() && !writeWav(std::string(folder) + "/" + name + ".wav", pcm)) {
      std::fprintf(stderr, "karvelo-sounds: could not write %s/%s.wav\n", folder, name.c_str());
      ++failures;
    }
  }
  std::printf("synthesised clips made in %.1f ms\n", totalMs);
  return failures == 0 ? 0 : 1;
}
