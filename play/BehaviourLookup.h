// Finding a behaviour on an object by its registered class name, for classes whose headers
// a folder does not include (the tutorial on the character, seen from play set-up).
#pragma once
#include <string_view>

#include "platform/behaviour.h"
#include "platform/scene.h"

namespace play {

// The first behaviour of that class on the object itself, or null.
inline kv::Behaviour* behaviourNamed(kv::Object object, std::string_view className) {
  for (int i = 0, n = object.behaviourCount(); i < n; ++i) {
    kv::Behaviour* b = object.behaviourAt(i);
    if (b && b->className() == className) return b;
  }
  return nullptr;
}

}  // namespace play
