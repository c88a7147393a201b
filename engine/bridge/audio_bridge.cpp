/*
 * Compares each audio player in the scene with a stored mirror of what was last sent out, and
 * turns the differences into calls on the sound output. The play and one-shot serials tell a new
 * start from a sound still running. Each frame the freeze, the mixers' volumes and the listener go
 * out first, then the players one by one, with clipFor supplying the clip ids. Unloading a scene
 * stops the mirrored voices before their handles are dropped.
 */
#include "engine/bridge/audio_bridge.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/camera.h"

namespace engine::bridge {

namespace {
std::uint64_t key(kv::ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }
audio::Position at(kv::Vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

AudioBridge::AudioBridge(audio::AudioOutput& out, Engine& engine, SampleSource samples)
    : out_(out), engine_(engine), samples_(std::move(samples)) {}

audio::ClipId AudioBridge::clipFor(kv::AudioClip clip) {
  if (!clip || !out_.hasDevice()) return {};  // nothing to hear: nothing to make
  auto it = clips_.find(clip.id());
  if (it != clips_.end()) return it->second;
  audio::ClipId id = out_.clip(clip.name());
  if (!id) {
    const audio::ClipSamples s = samples_ ? samples_(clip.name()) : audio::ClipSamples{};
    if (!s.samples.empty()) id = out_.addClip(clip.name(), s);
  }
  // An empty id is stored as well, so the source is asked only once for a clip that has no
  // samples. The early return for a missing device stores nothing, so such a clip is tried again
  // later.
  clips_[clip.id()] = id;
  return id;
}

audio::Bus AudioBridge::busFor(const AudioPlayerComponent& p) {
  const std::string& mixer = p.mixer.name();
  if (mixer == "Music") return audio::Bus::Music;
  if (mixer == "SFX") return audio::Bus::Effects;
  return audio::Bus::Master;
}

void AudioBridge::afterFrame(float) {
  World& world = engine_.world();
  out_.setFrozen(engine_.timeScale() <= 0);
  // the mixers' exposed parameters are the sliders' decibels
  if (MixerState* m = engine_.mixer(engine_.mixerId("Music")))
    if (auto it = m->params.find("MyExposedParam"); it != m->params.end()) out_.setBusDecibels(audio::Bus::Music, it->second);
  if (MixerState* m = engine_.mixer(engine_.mixerId("SFX")))
    if (auto it = m->params.find("VolumeSFX"); it != m->params.end()) out_.setBusDecibels(audio::Bus::Effects, it->second);
  if (kv::Camera cam = kv::Camera::main()) {
    const kv::Object o = cam.object();
    out_.setListener(at(o.position()), at(o.forward()), at(o.up()));
  }

  for (kv::ObjectId id : world.objectsWith(kv::ComponentKind::AudioPlayer)) {
    ObjectRecord* r = world.get(id);
    if (!r) continue;
    auto* p = world.component<AudioPlayerComponent>(id, kv::ComponentKind::AudioPlayer);
    if (!p) continue;
    Mirror& m = mirrors_[key(id)];
    const audio::Bus bus = busFor(*p);
    const kv::Vec3 pos = world.worldPosition(id);
    // A changed serial restarts the sound even if the player was playing before and still is. The
    // old voice is stopped first because m.main holds a single handle.
    if (p->playSerial != m.playSerial) {
      m.playSerial = p->playSerial;
      out_.stop(m.main);
      m.main = {};
      if (p->playing) {
        audio::PlayRequest req{bus, p->volume, p->loop, p->spatial, at(pos)};
        m.main = out_.play(clipFor(p->clip), req);
      }
    } else if (!p->playing && m.main) {
      out_.stop(m.main);  // stopped, switched off or ended in the model
      m.main = {};
    }
    if (p->oneShotSerial != m.oneShotSerial) {
      // Only the newest entries at the end of the list are unheard. If the serial goes from 5 to 8
      // and the list holds 4, fresh is 3 and the loop starts at index 1; if it holds 2, the cap
      // makes fresh 2 and the loop starts at 0.
      const std::uint32_t fresh =
          std::min<std::uint32_t>(p->oneShotSerial - m.oneShotSerial, static_cast<std::uint32_t>(p->oneShots.size()));
      m.oneShotSerial = p->oneShotSerial;
      for (std::size_t i = p->oneShots.size() - fresh; i < p->oneShots.size(); ++i) {
        audio::PlayRequest req{bus, p->oneShots[i].volume, false, p->spatial, at(pos)};
        if (audio::Voice v = out_.play(clipFor(p->oneShots[i].clip), req)) m.oneShots.push_back(v);
      }
    }
    if (p->oneShots.empty() && !m.oneShots.empty()) {
      for (audio::Voice v : m.oneShots) out_.stop(v);
      m.oneShots.clear();
    }
    // A paused voice does not count as finished, so it stays in the list for the resume below.
    std::erase_if(m.oneShots, [this](audio::Voice v) { return !out_.isPlaying(v) && !out_.isPaused(v); });
    if (p->paused != m.paused) {
      m.paused = p->paused;
      auto apply = [&](audio::Voice v) { p->paused ? out_.pause(v) : out_.resume(v); };
      apply(m.main);
      for (audio::Voice v : m.oneShots) apply(v);
    }
    if (m.main) out_.setGain(m.main, p->volume);
    if (p->spatial) {
      if (m.main) out_.setPosition(m.main, at(pos));
      for (audio::Voice v : m.oneShots) out_.setPosition(v, at(pos));
    }
  }
}

void AudioBridge::sceneUnloaded() {
  for (auto& [k, m] : mirrors_) {
    out_.stop(m.main);
    for (audio::Voice v : m.oneShots) out_.stop(v);
  }
  mirrors_.clear();
}

}  // namespace engine::bridge
