#include "content/scene/settings.h"

#include <map>
#include <optional>
#include <sstream>
#include <string>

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
  if (loadedFrom == file()) return v;
  loadedFrom = file();
  v.clear();
  std::string why;
  // A small text of key = value lines; a FIFO or a huge file in its place is refused.
  const std::optional<std::string> text = engine::readSmallFile(file(), std::size_t{1} << 20, why);
  if (!text) kv::log("scene settings: cannot read " + file() + ": it " + why);
  std::istringstream in(text.value_or(std::string()));
  std::string line;
  auto trim = [](std::string s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  while (std::getline(in, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ')) line.resize(hash);
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    v[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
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

bool settingBool(std::string_view key, bool fallback) {
  const std::string s = setting(key);
  if (s == "true") return true;
  if (s == "false") return false;
  return fallback;
}
}  // namespace content
