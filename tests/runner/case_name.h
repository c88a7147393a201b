// Readable test names for tables of script lines: "3_expect_field_RunnerProbe_count_4".
#pragma once
#include <cctype>
#include <string>
#include <string_view>

inline std::string caseName(std::size_t index, std::string_view text) {
  std::string out = std::to_string(index) + "_";
  for (char c : text) {
    if (out.size() >= 48) break;
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    else if (out.back() != '_') out += '_';
  }
  while (out.back() == '_') out.pop_back();
  return out;
}
