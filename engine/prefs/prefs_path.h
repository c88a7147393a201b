// Where the game keeps its save, and its other files, on this machine.
#pragma once
#include <filesystem>
#include <optional>

#include "engine/prefs/prefs_log.h"

namespace engine {

// "<dataDirOverride>/prefs.sqlite" when an override is given (non-null, non-empty); else
// "$XDG_DATA_HOME/karvelo/prefs.sqlite" when XDG_DATA_HOME is an absolute path; else
// "$HOME/.local/share/karvelo/prefs.sqlite" when HOME is set; else "karvelo/prefs.sqlite"
// relative to the working folder, with a line in `log` (stderr when `log` is empty).
std::filesystem::path defaultPrefsPath(const char* dataDirOverride, const PrefsLog& log = {});

// The game's folder in one of the user's XDG base folders: "$<variable>/karvelo" when the
// variable holds an absolute path, else "$HOME/<underHome>/karvelo" when HOME is set, else none.
// ("XDG_DATA_HOME", ".local/share") for the save, ("XDG_CACHE_HOME", ".cache") for caches.
std::optional<std::filesystem::path> userGameFolder(const char* variable, const std::filesystem::path& underHome);

}  // namespace engine
