// Where the prefs stores write their diagnostic lines: one plain line per call.
#pragma once
#include <functional>
#include <string_view>

namespace engine {

using PrefsLog = std::function<void(std::string_view line)>;

// The log to use when a caller passes none: lines go to standard error, so a save problem is
// never silent.
PrefsLog prefsLogOrStderr(PrefsLog log);

}  // namespace engine
