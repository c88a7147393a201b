#include "content/scene/character_clips.h"

namespace content {

kv::ClipGraph characterClips() {
  using When = kv::ClipTransition::When;
  enum : int { kLocomotion, kDeath, kWin };
  kv::ClipGraph g;
  kv::ClipState walk = kv::clipState("Locomotion", kv::Motion::Stride);
  walk.drive = "Blend";
  walk.footfall = "Steps";
  g.states = {walk, kv::clipState("Death", kv::Motion::Topple), kv::clipState("Win", kv::Motion::Hop)};
  // A death beats everything, even a death already shown (the fall starts again); a win
  // never interrupts a death.
  g.transitions = {
      {kv::ClipTransition::kAnyState, kDeath, When::Trigger, "death"},
      {kDeath, kLocomotion, When::Trigger, "Revive"},
      {kLocomotion, kWin, When::BoolTrue, "Win"},
      {kWin, kLocomotion, When::BoolFalse, "Win"},
  };
  return g;
}

}  // namespace content
