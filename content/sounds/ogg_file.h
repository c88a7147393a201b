// Reads the voice lines as the web build ships them: Ogg Vorbis, made from espeak-ng's WAV at
// build time (about a tenth of the download), decoded to the same mono 16-bit samples.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "content/sounds/clip_length.h"
#include "content/sounds/sounds.h"

namespace engine::sounds {

// The samples of an Ogg Vorbis file, mixed down to mono, or nothing with `problem` saying why.
// When the file's last page states its length, the samples are exactly that many: what decodes
// past it is dropped, and what a damaged page fails to give is silence.
std::optional<Pcm> readOgg(const std::filesystem::path& path, std::string& problem);

// The length readOgg gives the same file, from its headers and last page without decoding the
// sound; nothing, with `problem` saying why, when the file is refused or states no length (then
// only decoding it tells).
std::optional<ClipLength> readOggLength(const std::filesystem::path& path, std::string& problem);

}  // namespace engine::sounds
