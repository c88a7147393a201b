// Collects a store's log lines so a test can tell what it reported.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_log.h"

namespace prefs_test {

struct LogLines {
  std::vector<std::string> lines;

  engine::PrefsLog sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
  // True when some line holds every one of `parts`.
  bool has(std::initializer_list<std::string_view> parts) const {
    for (const auto& line : lines) {
      bool all = true;
      for (auto part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::string joined() const {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
  }
};

}  // namespace prefs_test
