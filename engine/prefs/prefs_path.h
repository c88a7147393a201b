// Where the game keeps its save on this machine.
#pragma once
#include <filesystem>

#include "engine/prefs/prefs_log.h"

namespace engine {

// "<dataDirOverride>/prefs.sqlite" when an override is given (non-null, non-empty); else
// "$XDG_DATA_HOME/karvelo/prefs.sqlite" when XDG_DATA_HOME is an absolute path; else
// "$HOME/.local/share/karvelo/prefs.sqlite" when HOME is set; else "karvelo/prefs.sqlite"
// relative to the working folder, with a line in `log` (stderr when `log` is empty).
std::filesystem::path defaultPrefsPath(const char* dataDirOverride, const PrefsLog& log = {});

}  // namespace engine
