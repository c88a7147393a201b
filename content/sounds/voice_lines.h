// The tutorial's seven voice lines, spoken by espeak-ng when the game is built.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "content/sounds/clip_length.h"
#include "content/sounds/sounds.h"

namespace engine::sounds {

// "tuto_3" -> 3; nothing for any other name.
std::optional<int> voiceIndex(std::string_view name);
std::string voiceName(int index);
// Reads the line's recording; empty, with one log line, when no readable file is found.
Pcm loadVoice(int index, const LogSink& log);
// The length loadVoice would give, read from the header of the file it would read, without
// decoding; nothing when there is no file, or its header is refused or does not say (only
// loadVoice can tell then, and it says what is wrong).
std::optional<ClipLength> voiceLength(int index);

}  // namespace engine::sounds
