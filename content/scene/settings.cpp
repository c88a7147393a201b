/*
 * Looks up scene settings by key in a map parsed from one text file, which is read at the first
 * lookup and again at the next lookup after the path changes. The float and bool readers go
 * through the string lookup, so a missing key is logged for them too.
 */
#include "content/scene/settings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/safe_read.h"
#include "platform/app.h"
#include "platform/std_compat.h"

namespace content {
namespace {
std::string& file() {
  static std::string f = KARVELO_SETTINGS_FILE;
  return f;
}
const std::map<std::string, std::string, std::less<>>& values() {
  static std::map<std::string, std::string, std::less<>> v;
  static std::string loadedFrom;
  // Compares paths, not contents: an edited file is not read again, and an unreadable one is
  // logged here once and leaves the map empty.
  if (loadedFrom == file()) return v;
  loadedFrom = file();
  v.clear();
  std::string why;
  // A small text of key = value lines; a FIFO or a huge file in its place is refused.
  const std::optional<std::string> text = engine::readSmallFile(file(), std::size_t{1} << 20, why);
  if (!text) kv::log("scene settings: cannot read " + file() + ": it " + why);
  // read line by line over the text itself (no stream: this runs at every start)
  const std::string_view all = text ? std::string_view(*text) : std::string_view();
  auto trim = [](std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
  };
  for (std::size_t at = 0; at < all.size();) {
    // The last line may lack a newline: find then gives npos, and min brings it back to the text's
    // size.
    const std::size_t end = std::min(all.find('\n', at), all.size());
    std::string_view line = all.substr(at, end - at);
    at = end + 1;
    // The first '#' cuts the line only at its start or after a space, so `a = page#top` keeps its
    // whole value.
    if (const auto hash = line.find('#'); hash != std::string_view::npos && (hash == 0 || line[hash - 1] == ' '))
      line = line.substr(0, hash);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Splits at the first '=', so `a = b=c` stores "b=c" under "a"; a repeated key keeps its last
    // value.
    v[std::string(trim(line.substr(0, eq)))] = std::string(trim(line.substr(eq + 1)));
  }
  return v;
}
}  // namespace

void setSettingsFile(const std::string& path) { file() = path; }

std::string setting(std::string_view key, std::string_view fallback) {
  const auto& v = values();
  if (auto it = v.find(key); it != v.end()) return it->second;
  kv::log("scene settings: no " + std::string(key) + " in " + file());
  return std::string(fallback);
}

float settingFloat(std::string_view key, float fallback) {
  const std::string s = setting(key);
  float out = fallback;
  if (!s.empty()) kv::fromChars(s.data(), s.data() + s.size(), out);
  return out;
}

// Only the exact words count: "True" or "1" gives the fallback.
bool settingBool(std::string_view key, bool fallback) {
  const std::string s = setting(key);
  if (s == "true") return true;
  if (s == "false") return false;
  return fallback;
}
}  // namespace content
