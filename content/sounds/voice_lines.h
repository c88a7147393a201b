// The tutorial's seven voice lines, spoken by espeak-ng when the game is built.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "content/sounds/sounds.h"

namespace engine::sounds {

// "tuto_3" -> 3; nothing for any other name.
std::optional<int> voiceIndex(std::string_view name);
std::string voiceName(int index);
// Reads the line's recording; empty, with one log line, when no readable file is found.
Pcm loadVoice(int index, const LogSink& log);

}  // namespace engine::sounds
