// Checked handles to what a physics world holds. A handle to a removed body stays invalid for
// good: its slot may be reused, but under a new generation, so a stale handle never reaches the
// newcomer. The value fits the engine's 32-bit component fields; 0 means "none".
#pragma once
#include <cstdint>

namespace engine::physics {

template <class Tag>
struct Handle {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const Handle&) const = default;
};

using ColliderId = Handle<struct ColliderTag>;
using CharacterId = Handle<struct CharacterTag>;
using BodyId = Handle<struct BodyTag>;

// The engine's id for the object a body belongs to; reported back in contacts and hits.
using UserId = std::uint32_t;
inline constexpr UserId kNoUser = 0xffffffffu;

}  // namespace engine::physics
