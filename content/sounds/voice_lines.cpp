#include "content/sounds/voice_lines.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "content/sounds/ogg_file.h"
#include "content/sounds/wav_file.h"

namespace engine::sounds {
namespace {

// Written by the build from the same list it hands to espeak-ng, so the words shown and the
// words spoken cannot drift apart.
constexpr std::array<std::string_view, kVoiceLineCount> kVoiceTexts{
#include "voice_lines.inc"
};

#ifndef KARVELO_NO_VOICE_LINES
std::filesystem::path executableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

// A copy beside the game (an installed build) wins over the one in the build tree.
std::array<std::filesystem::path, 2> voiceFolders() {
  return {executableFolder() / "voice", std::filesystem::path(KARVELO_VOICE_DIR)};
}

// In each place the compressed recording (the web build's) comes before espeak-ng's own WAV.
// Empty when no place holds the line.
std::filesystem::path findVoice(int index) {
  for (const auto& folder : voiceFolders()) {
    for (const std::string_view kind : {".ogg", ".wav"}) {
      std::filesystem::path place = folder / (voiceName(index) + std::string(kind));
      std::error_code error;
      if (std::filesystem::is_regular_file(place, error)) return place;
    }
  }
  return {};
}

bool isOgg(const std::filesystem::path& place) { return place.extension() == ".ogg"; }
#endif

}  // namespace

std::string voiceText(int i) { return i >= 0 && i < kVoiceLineCount ? std::string(kVoiceTexts[std::size_t(i)]) : std::string(); }

std::optional<int> voiceIndex(std::string_view name) {
  if (name.size() != 6 || name.substr(0, 5) != "tuto_") return std::nullopt;
  const int index = name[5] - '0';
  if (index < 0 || index >= kVoiceLineCount) return std::nullopt;
  return index;
}

std::string voiceName(int index) { return "tuto_" + std::to_string(index); }

#ifdef KARVELO_NO_VOICE_LINES
// Built without espeak-ng: the lines are silent, which the log says once a run.
Pcm loadVoice(int, const LogSink& log) {
  static bool told = false;
  if (log && !told) log("sounds: this build has no voice lines (espeak-ng was not there when it was built)");
  told = true;
  return {};
}

std::optional<ClipLength> voiceLength(int) { return std::nullopt; }
#else
Pcm loadVoice(int index, const LogSink& log) {
  const std::filesystem::path place = findVoice(index);
  if (place.empty()) {
    const auto folders = voiceFolders();
    if (log)
      log("sounds: voice line " + voiceName(index) + " not found in " + folders[0].string() + " or " + folders[1].string());
    return {};
  }
  std::string problem;
  auto pcm = isOgg(place) ? readOgg(place, problem) : readWav(place, problem);
  if (pcm) return std::move(*pcm);
  if (log) log("sounds: could not read voice line " + place.string() + ": " + problem);
  return {};
}

std::optional<ClipLength> voiceLength(int index) {
  const std::filesystem::path place = findVoice(index);
  if (place.empty()) return std::nullopt;
  std::string problem;  // loadVoice, which reads the file in full, is the one to report it
  return isOgg(place) ? readOggLength(place, problem) : readWavLength(place, problem);
}
#endif

}  // namespace engine::sounds
