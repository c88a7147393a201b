// Reads the voice lines espeak-ng wrote: RIFF WAVE, mono 16-bit PCM.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "content/sounds/sounds.h"

namespace engine::sounds {

// The samples of a WAV file, or nothing with `problem` saying why.
std::optional<Pcm> readWav(const std::filesystem::path& path, std::string& problem);

}  // namespace engine::sounds
