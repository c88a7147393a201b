#include "engine/prefs/prefs_path.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kGameFolder = "karvelo";

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path defaultPrefsPath(const char* dataDirOverride, const PrefsLog& log) {
  if (dataDirOverride && *dataDirOverride) return std::filesystem::path(dataDirOverride) / kFileName;
  // A relative XDG_DATA_HOME is invalid by the XDG rules and would follow the working folder.
  if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / kGameFolder / kFileName;
  }
  if (const char* home = nonEmptyEnv("HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / kGameFolder / kFileName;
  }
  const std::filesystem::path fallback = std::filesystem::path(kGameFolder) / kFileName;
  prefsLogOrStderr(log)("prefs: neither XDG_DATA_HOME nor HOME gives a data folder; saving to " +
                        fallback.string() + " under the working folder");
  return fallback;
}

}  // namespace engine
