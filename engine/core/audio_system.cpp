/*
 * Runs the clocks of the audio players: clip time goes up by dt and one-shots count down, all in
 * the component records. An inactive or disabled player is stopped and emptied, while a paused one
 * keeps its place, one-shots included.
 */
#include "engine/core/audio_system.h"

#include <cmath>

namespace engine {

void AudioSystem::tick(float dt) {
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::AudioPlayer)) {
    ObjectRecord* r = world_.get(id);
    if (!r) continue;
    auto* p = static_cast<AudioPlayerComponent*>(r->components[static_cast<std::size_t>(kv::ComponentKind::AudioPlayer)].get());
    if (!p) continue;
    if (!r->activeInHierarchy || !p->enabled) {  // a switched-off player falls silent
      p->playing = false;
      p->paused = false;
      p->oneShots.clear();
      continue;
    }
    if (p->paused) continue;
    if (p->playing) {
      p->time += dt;
      const float len = p->clip ? p->clip.length() : 0;
      if (len <= 0) p->playing = false;
      else if (p->time >= len) {
        // The remainder is kept, so time 2.3 in a looping 2.0 clip goes on at 0.3.
        if (p->loop) p->time = std::fmod(p->time, len);
        else p->playing = false;
      }
    }
    for (std::size_t i = 0; i < p->oneShots.size();) {
      p->oneShots[i].remaining -= dt;
      if (p->oneShots[i].remaining <= 0) {
        // The last entry fills the gap, so i stays put to test it next.
        p->oneShots[i] = p->oneShots.back();
        p->oneShots.pop_back();
      } else {
        ++i;
      }
    }
  }
}

}  // namespace engine
