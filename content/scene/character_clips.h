// The character's clips, as its animator runs them: a walk that follows "Blend" and calls the
// footstep event "Steps", the fall at a "death", back on its feet at a "Revive", and the
// victory hop while "Win" holds. MovementPlayer, the contact rules, GUIevents and the
// tutorial set those parameters; AnimationEvents hears the footsteps.
#pragma once
#include "platform/animation.h"

namespace content {

kv::ClipGraph characterClips();

// the HUD's fades: the tutorial's lines and the power-up group sliding away
inline constexpr float kTutorialTextFade = 1.9f;
inline constexpr float kPowerUpGroupFade = 3.0f;

}  // namespace content
