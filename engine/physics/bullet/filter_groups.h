// Which kinds of body Bullet's broadphase pairs up. Only pairs that can matter are kept: rigid
// bodies with everything they can hit, triggers with what can enter them. Characters find their
// solid neighbours with their own queries, so they are paired only with triggers and rigid
// bodies, and level geometry is never paired with itself or with the hazards moving through it.
#pragma once

namespace engine::physics::group {

inline constexpr int kStatic = 1 << 0;
inline constexpr int kMoving = 1 << 1;
inline constexpr int kStaticTrigger = 1 << 2;
inline constexpr int kMovingTrigger = 1 << 3;
inline constexpr int kCharacter = 1 << 4;
inline constexpr int kBody = 1 << 5;

inline constexpr int kTriggers = kStaticTrigger | kMovingTrigger;

inline constexpr int colliderGroup(bool trigger, bool moving) {
  if (trigger) return moving ? kMovingTrigger : kStaticTrigger;
  return moving ? kMoving : kStatic;
}

inline constexpr int maskOf(int g) {
  switch (g) {
    case kStatic: return kBody;
    case kMoving: return kBody | kTriggers;
    case kStaticTrigger: return kCharacter | kBody | kMoving;
    case kMovingTrigger: return kCharacter | kBody | kMoving;
    case kCharacter: return kTriggers | kBody;
    case kBody: return kStatic | kMoving | kTriggers | kCharacter | kBody;
    default: return 0;
  }
}

// Bullet pairs two proxies only when each one's group is in the other's mask.
inline constexpr bool paired(int a, int b) { return (maskOf(a) & b) != 0 && (maskOf(b) & a) != 0; }
static_assert(!paired(kStatic, kMoving) && !paired(kStatic, kStatic) && !paired(kMoving, kMoving));
static_assert(!paired(kStaticTrigger, kMovingTrigger) && !paired(kStatic, kMovingTrigger));
static_assert(paired(kCharacter, kStaticTrigger) && paired(kMoving, kStaticTrigger) && paired(kBody, kStatic));
static_assert(!paired(kCharacter, kStatic) && !paired(kCharacter, kCharacter));

}  // namespace engine::physics::group
