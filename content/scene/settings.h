// The scene's settings (content/scene0.settings): values set on scene objects, such as the
// ad network's game ids, the reward waits and the social links.
#pragma once
#include <string>
#include <string_view>

namespace content {
// The value of a setting; `fallback` (and a log line) when the file lacks it.
std::string setting(std::string_view key, std::string_view fallback = {});
float settingFloat(std::string_view key, float fallback);
bool settingBool(std::string_view key, bool fallback);
void setSettingsFile(const std::string& path);  // tests
}  // namespace content
