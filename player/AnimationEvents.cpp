/*
 * Turns the Steps animation event into a footstep sound, played at the character through the
 * shared GameManager.
 */
#include "player/AnimationEvents.h"

#include <cstddef>

#include "platform/app.h"
#include "play/GameManager.h"

namespace {
constexpr std::size_t kFootstepClip = 7;
}

void AnimationEvents::describe(kv::ClassBuilder<AnimationEvents>& c) { c.op("Steps", &AnimationEvents::Steps); }

void AnimationEvents::Steps() {
  GameManager* record = GameManager::instance.get();
  if (!record) return;
  // Index 7 needs at least eight clips in the list.
  if (record->clips.size() <= kFootstepClip) {
    kv::log("AnimationEvents.Steps: GameManager.clips has no entry 7");
    return;
  }
  record->PlaySound(record->clips[kFootstepClip], object().position());
}
