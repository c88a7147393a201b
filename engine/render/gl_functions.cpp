/*
 * Resolves the listed GL entry points one by one through the caller's lookup and stops at the
 * first that comes back null, leaving later members as they were.
 */
#include "engine/render/gl_functions.h"

namespace engine::render {

bool GlFunctions::load(void* (*lookup)(const char* name), std::string* missing) {
// #name turns the third column into the string to look up, such as "glClear". `missing` may be
// null when the caller doesn't want the name.
#define KARVELO_GL_LOAD(type, member, name)       \
  member = reinterpret_cast<type>(lookup(#name)); \
  if (member == nullptr) {                        \
    if (missing != nullptr) *missing = #name;     \
    return false;                                 \
  }
  KARVELO_GL_FUNCTIONS(KARVELO_GL_LOAD)
#undef KARVELO_GL_LOAD
  return true;
}

}  // namespace engine::render
