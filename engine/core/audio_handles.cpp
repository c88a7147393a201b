// Clips, mixers and audio players (the model; a desktop backend mirrors it to speakers).
#include <deque>
#include <string>

#include "engine/core/engine.h"
#include "platform/audio.h"

namespace {
struct ClipInfo {
  std::string name;
  float length = 0;
  bool music = false;
};
// Clips are assets of the application, not of a scene: their ids stay valid across loads.
std::deque<ClipInfo>& clips() {
  // Built at the first call, so clips can be defined during static initialisation too. A deque
  // keeps references to its elements valid as it grows, which name() relies on when it returns
  // one.
  static std::deque<ClipInfo> all;
  return all;
}
// name() returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;
// Looked up afresh for each call, since the handle holds just the object; null without a world or
// the component, which makes the setters below do nothing.
engine::AudioPlayerComponent* player(kv::Object o) {
  engine::World* w = engine::Engine::worldInCharge();
  return w ? w->component<engine::AudioPlayerComponent>(o.id(), kv::ComponentKind::AudioPlayer) : nullptr;
}
}  // namespace

namespace kv {

// Ids are the index plus one, which leaves 0 for no clip: the first clip, at index 0, has id 1.
AudioClip AudioClip::named(std::string_view name) {
  for (std::size_t i = 0; i < clips().size(); ++i)
    if (clips()[i].name == name) return AudioClip(static_cast<std::uint32_t>(i + 1));
  return {};
}
AudioClip AudioClip::define(std::string name, float lengthSeconds, bool music) {
  // Defining a known name again updates its length and music flag under the same id, so handles
  // already given out stay good.
  if (AudioClip c = named(name)) {
    clips()[c.id() - 1].length = lengthSeconds;
    clips()[c.id() - 1].music = music;
    return c;
  }
  clips().push_back({std::move(name), lengthSeconds, music});
  return AudioClip(static_cast<std::uint32_t>(clips().size()));
}
const std::string& AudioClip::name() const { return id_ && id_ <= clips().size() ? clips()[id_ - 1].name : kEmpty; }
float AudioClip::length() const { return id_ && id_ <= clips().size() ? clips()[id_ - 1].length : 0; }

AudioMixer AudioMixer::named(std::string_view name) {
  auto* e = engine::Engine::current();
  return e ? AudioMixer(e->mixerId(name)) : AudioMixer();
}
bool AudioMixer::setFloat(std::string_view parameter, float value) const {
  auto* e = engine::Engine::current();
  engine::MixerState* m = e ? e->mixer(id_) : nullptr;
  if (!m) return false;
  auto it = m->params.find(std::string(parameter));
  // Setting does not create a parameter: it has to be exposed first, or the call logs a line and
  // returns false.
  if (it == m->params.end()) {
    kv::log("mixer " + m->name + " has no exposed parameter " + std::string(parameter));
    return false;
  }
  it->second = value;
  return true;
}
float AudioMixer::getFloat(std::string_view parameter) const {
  auto* e = engine::Engine::current();
  engine::MixerState* m = e ? e->mixer(id_) : nullptr;
  if (!m) return 0;
  auto it = m->params.find(std::string(parameter));
  return it == m->params.end() ? 0 : it->second;
}
void AudioMixer::expose(std::string parameter, float initial) const {
  auto* e = engine::Engine::current();
  // try_emplace leaves an existing value alone, so exposing a parameter twice does not reset what
  // setFloat stored.
  if (engine::MixerState* m = e ? e->mixer(id_) : nullptr) m->params.try_emplace(std::move(parameter), initial);
}
const std::string& AudioMixer::name() const {
  auto* e = engine::Engine::current();
  engine::MixerState* m = e ? e->mixer(id_) : nullptr;
  return m ? m->name : kEmpty;
}

AudioPlayer::operator bool() const { return player(obj_) != nullptr; }
AudioClip AudioPlayer::clip() const { auto* p = player(obj_); return p ? p->clip : AudioClip(); }
void AudioPlayer::setClip(AudioClip clip) const {
  if (auto* p = player(obj_)) {
    // A different clip stops the playback and rewinds; assigning the same one again lets it run
    // on. One-shots are not touched.
    if (p->clip != clip) { p->playing = false; p->time = 0; }
    p->clip = clip;
  }
}
void AudioPlayer::play() const {
  auto* p = player(obj_);
  if (!p) return;
  if (!obj_.activeInHierarchy() || !p->enabled) return;  // a switched-off player cannot sound
  p->playing = static_cast<bool>(p->clip);
  p->paused = false;
  p->time = 0;
  // Goes up at each accepted play, even without a clip, so a restart can be told from a play that
  // simply continues, where `playing` stays true.
  ++p->playSerial;
}
void AudioPlayer::playOneShot(AudioClip clip, float volume) const {
  auto* p = player(obj_);
  if (!p || !clip || !obj_.activeInHierarchy() || !p->enabled) return;
  // Each one-shot has its own entry with length and volume, so it sounds beside the main clip and
  // beside other one-shots without changing `playing` or `time`.
  p->oneShots.push_back({clip, clip.length(), volume});
  ++p->oneShotSerial;
}
void AudioPlayer::stop() const {
  // Ends the one-shots as well as the main clip.
  if (auto* p = player(obj_)) { p->playing = false; p->paused = false; p->time = 0; p->oneShots.clear(); }
}
// An idle player does not become paused. Pausing keeps `playing` and `time`, so resume() has just
// the flag to clear.
void AudioPlayer::pause() const { if (auto* p = player(obj_); p && (p->playing || !p->oneShots.empty())) p->paused = true; }
void AudioPlayer::resume() const { if (auto* p = player(obj_)) p->paused = false; }
bool AudioPlayer::isPlaying() const {
  auto* p = player(obj_);
  // A paused player reports false here although `playing` may still be set; isPaused() tells the
  // two cases apart.
  if (!p || p->paused || !obj_.activeInHierarchy()) return false;
  return p->playing || !p->oneShots.empty();
}
bool AudioPlayer::isPaused() const { auto* p = player(obj_); return p && p->paused; }
void AudioPlayer::setLoop(bool loop) const { if (auto* p = player(obj_)) p->loop = loop; }
// Stored as given, without clamping.
void AudioPlayer::setVolume(float v) const { if (auto* p = player(obj_)) p->volume = v; }
void AudioPlayer::setMixer(AudioMixer m) const { if (auto* p = player(obj_)) p->mixer = m; }
void AudioPlayer::setSpatial(bool s) const { if (auto* p = player(obj_)) p->spatial = s; }

}  // namespace kv
