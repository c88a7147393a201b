// What can happen to a bake kept on disk between starts, for the tests that read one back:
// each turns the good file's bytes into a damaged one.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine::render {

struct BakeDamage {
  const char* what;
  std::function<std::string(std::string)> apply;
};

inline std::vector<BakeDamage> bakeDamages() {
  return {
      {"empty", [](std::string) { return std::string(); }},
      {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"one pixel changed",
       [](std::string b) {
         b[b.size() / 2] ^= 0x10;
         return b;
       }},
      {"a byte more", [](std::string b) { return b + "x"; }},
      {"another program's file", [](std::string b) { return std::string(b.size(), 'Z'); }},
  };
}

}  // namespace engine::render
