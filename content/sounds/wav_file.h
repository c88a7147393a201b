// Reads the voice lines espeak-ng wrote: RIFF WAVE, mono 16-bit PCM.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "content/sounds/clip_length.h"
#include "content/sounds/sounds.h"

namespace engine::sounds {

// The samples of a WAV file, or nothing with `problem` saying why.
std::optional<Pcm> readWav(const std::filesystem::path& path, std::string& problem);

// The length readWav would give the same file, from its chunk headers alone (a few dozen bytes
// read), or nothing with `problem` saying why readWav would refuse it.
std::optional<ClipLength> readWavLength(const std::filesystem::path& path, std::string& problem);

}  // namespace engine::sounds
