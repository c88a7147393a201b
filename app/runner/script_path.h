// Paths to scene objects, as scripts write them:
//   @Class.field  @Class.field[i]   the object in a field of the live instance of Class
//   /NAME                          a root object by name
// then `/`-separated steps: a child index (6), a child name (Victory, or quoted), or
// tag:TAG#K (the K-th direct child tagged TAG, 0-based). A path written wholly in quotes
// ("/Main Camera/0") is read from its unquoted text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/runner/script.h"

namespace scenario {

// Class.member or Class.member[i], as `call`, `set`, `expect field` and `@` paths name them.
struct MemberRef {
  std::string className;
  std::string member;
  std::optional<std::size_t> index;
  std::string text() const;  // as written
};
// false with the reason when `text` is not Class.member or Class.member[i]
bool parseMemberRef(std::string_view text, MemberRef& out, std::string& error, bool allowIndex = true);

struct PathStep {
  enum class Kind : std::uint8_t { Index, Name, Tag } kind = Kind::Name;
  std::size_t index = 0;  // Index: the child; Tag: K
  std::string name;       // Name: the child's name; Tag: the tag
  std::string source;     // as written, for messages
};

struct Path {
  bool fromField = false;  // @Class.field[i]
  MemberRef field;
  std::string rootName;  // /NAME
  std::vector<PathStep> steps;
  std::string text;                               // the whole path as written
  std::string textUpTo(std::size_t steps) const;  // the root and the first `steps` steps
};

bool parsePath(const Token& token, Path& out, std::string& error);
// A word is read as a path (rather than a name or text) when it is unquoted and starts so.
bool looksLikePath(const Token& token);

}  // namespace scenario
