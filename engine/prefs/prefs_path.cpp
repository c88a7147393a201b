/*
 * Builds the save and folder paths from environment variables, creating nothing on disk.
 * defaultPrefsPath tries the override, then userGameFolder, then a relative path; the first usable
 * one wins.
 */
#include "engine/prefs/prefs_path.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kGameFolder = "karvelo";

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset: an empty HOME would otherwise yield the relative
  // path .local/share/karvelo.
  return value && *value ? value : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> userGameFolder(const char* variable, const std::filesystem::path& underHome) {
  // A relative XDG folder is invalid by the XDG rules and would follow the working folder.
  if (const char* xdg = nonEmptyEnv(variable); xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / kGameFolder;
  }
  // A relative XDG value also ends up here: XDG_DATA_HOME=data with HOME=/home/u gives
  // /home/u/.local/share/karvelo.
  if (const char* home = nonEmptyEnv("HOME")) return std::filesystem::path(home) / underHome / kGameFolder;
  return std::nullopt;
}

std::filesystem::path defaultPrefsPath(const char* dataDirOverride, const PrefsLog& log) {
  if (dataDirOverride && *dataDirOverride) return std::filesystem::path(dataDirOverride) / kFileName;
  if (const auto folder = userGameFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share")) return *folder / kFileName;
  const std::filesystem::path fallback = std::filesystem::path(kGameFolder) / kFileName;
  // The log may be empty, and calling an empty std::function throws, so prefsLogOrStderr fills it
  // in first.
  prefsLogOrStderr(log)("prefs: neither XDG_DATA_HOME nor HOME gives a data folder; saving to " + fallback.string() +
                        " under the working folder");
  return fallback;
}

}  // namespace engine
