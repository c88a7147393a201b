#include "engine/bridge/play_moments.h"

#include <variant>

#include "engine/audio/decibels.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine::bridge {

namespace {
std::uint64_t key(kv::ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }
}  // namespace

PlayMoments::PlayMoments(Engine& engine, PlayMomentsListener listener) : engine_(engine), listener_(std::move(listener)) {}

// A level is played while the play-mode record is alive and its object is up: from choosing a
// level until the reload back to the menu, panels (pause, game over, victory) included.
bool PlayMoments::levelPlayed() const {
  const kv::ClassInfo* cls = kv::findClass("GameManager");
  const kv::StaticInfo* ref = cls ? cls->staticField("instance") : nullptr;
  if (!ref) return false;
  const kv::FieldValue v = ref->get();
  const auto* o = std::get_if<kv::Object>(&v);
  return o && *o && o->activeInHierarchy();
}

// The effects mixer's exposed volume, as the sliders set it: at its floor the effects are off.
bool PlayMoments::effectsAudible() {
  if (MixerState* m = engine_.mixer(engine_.mixerId("SFX"))) {
    if (auto it = m->params.find("VolumeSFX"); it != m->params.end()) return it->second > audio::kSilentDecibels;
  }
  return true;
}

void PlayMoments::afterFrame(float) {
  const bool playing = levelPlayed();
  if (playing != playing_) {
    playing_ = playing;
    if (listener_.playing) listener_.playing(playing);
  }
  const bool audible = effectsAudible();
  if (audible != audible_) {
    audible_ = audible;
    if (listener_.sound) listener_.sound(audible);
  }
  // The character's clips enter their "Death" state on every death (a death while down starts
  // it again) and their "Win" state at the goal; each entry is one moment.
  World& world = engine_.world();
  for (kv::ObjectId id : world.objectsWith(kv::ComponentKind::Animator)) {
    const ObjectRecord* r = world.get(id);
    if (!r || !r->activeInHierarchy) continue;
    const auto* a =
        static_cast<const AnimatorComponent*>(r->components[static_cast<std::size_t>(kv::ComponentKind::Animator)].get());
    const kv::ClipState* now = a ? a->current() : nullptr;
    if (!now) continue;
    Seen& seen = seen_[key(id)];
    const bool entered = a->state != seen.state || a->stateTime < seen.stateTime;
    seen = {a->state, a->stateTime};
    if (!entered || !listener_.moment) continue;
    if (now->name == "Death") listener_.moment(PlayMoment::Death);
    if (now->name == "Win") listener_.moment(PlayMoment::Win);
  }
}

void PlayMoments::sceneUnloaded() { seen_.clear(); }

}  // namespace engine::bridge
