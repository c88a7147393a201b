// Reads the voice lines as the web build ships them: Ogg Vorbis, made from espeak-ng's WAV at
// build time (about a tenth of the download), decoded to the same mono 16-bit samples.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "content/sounds/sounds.h"

namespace engine::sounds {

// The samples of an Ogg Vorbis file, mixed down to mono, or nothing with `problem` saying why.
std::optional<Pcm> readOgg(const std::filesystem::path& path, std::string& problem);

}  // namespace engine::sounds
