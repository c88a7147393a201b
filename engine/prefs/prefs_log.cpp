/*
 * Replaces an empty log with a stderr writer, so callers can invoke the result unchecked.
 */
#include "engine/prefs/prefs_log.h"

#include <cstdio>

namespace engine {

PrefsLog prefsLogOrStderr(PrefsLog log) {
  if (log) return log;
  return [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); };
}

}  // namespace engine
