// Playing clips on the pool of voices, the freeze, the listener and the bus volumes.
#include "engine/audio/audio_state.h"
#include "engine/audio/decibels.h"

namespace engine::audio {

// A handle is good only while its generation matches the slot's: {3, 5} names slots[2] until
// play() reuses that slot and makes it 6, after which the old handle finds null.
Slot* AudioOutput::State::slotFor(Voice voice) {
  if (voice.slot == 0 || voice.slot > slotCount) return nullptr;
  Slot& slot = slots[voice.slot - 1];
  return slot.generation == voice.generation ? &slot : nullptr;
}

const Slot* AudioOutput::State::slotFor(Voice voice) const { return const_cast<State*>(this)->slotFor(voice); }

Phase AudioOutput::State::phaseOf(const Slot& slot) const {
  // While frozen every playing source is held paused (or not yet started), never run out.
  if (slot.phase != Phase::Playing || frozen) return slot.phase;
  // Starts as stopped, so a query that fails counts the voice as run out.
  ALint state = AL_STOPPED;
  alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED ? Phase::Idle : Phase::Playing;
}

void AudioOutput::State::applyGain(const Slot& slot) const {
  // The master volume is the listener's gain, so only the music and effects buses scale here.
  const float bus = slot.bus == Bus::Master ? 1.0f : busGain[std::size_t(slot.bus)];
  // A voice gain of 0.8 on a bus at 0.5 gives 0.4.
  alSourcef(slot.source, AL_GAIN, slot.gain * bus);
}

ClipId AudioOutput::addClip(std::string_view name, ClipSamples clip) {
  if (!state_) return {};
  if (const auto known = state_->clipsByName.find(name); known != state_->clipsByName.end()) return known->second;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), ALsizei(clip.samples.size_bytes()), clip.sampleRate);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    // The name is not recorded on failure, so a later call with it tries the upload again.
    if (buffer) alDeleteBuffers(1, &buffer);
    if (state_->log) {
      state_->log("audio: could not upload clip \"" + std::string(name) + "\" (OpenAL error " + std::to_string(error) + ")");
    }
    return {};
  }
  state_->buffers.push_back(buffer);
  // Taken after the push, so the first clip gets id 1, stored at buffers[0], and 0 stays free for
  // no clip.
  const ClipId id{std::uint32_t(state_->buffers.size())};
  state_->clipsByName.emplace(std::string(name), id);
  return id;
}

ClipId AudioOutput::clip(std::string_view name) const {
  if (!state_) return {};
  const auto known = state_->clipsByName.find(name);
  return known == state_->clipsByName.end() ? ClipId{} : known->second;
}

Voice AudioOutput::play(ClipId clip, const PlayRequest& request) {
  if (!state_ || !clip || clip.value > state_->buffers.size()) return {};
  State& s = *state_;
  Slot* chosen = nullptr;
  for (std::size_t i = 0; i < s.slotCount && !chosen; ++i) {
    // Frees a voice whose sound has run out since the slot was last looked at.
    s.settle(s.slots[i]);
    if (s.slots[i].phase == Phase::Idle) chosen = &s.slots[i];
  }
  if (!chosen) {
    // Every voice is busy: the oldest sound that will end anyway makes way.
    for (std::size_t i = 0; i < s.slotCount; ++i) {
      Slot& slot = s.slots[i];
      // Only looping protects a voice here: a paused sound that does not loop can be taken too.
      if (!slot.loop && (!chosen || slot.started < chosen->started)) chosen = &slot;
    }
  }
  if (!chosen) return {};
  const ALuint source = chosen->source;
  // OpenAL refuses a new buffer on a source that is playing or paused, so a taken voice is stopped
  // first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, ALint(s.buffers[clip.value - 1]));
  alSourcei(source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, request.positioned ? AL_FALSE : AL_TRUE);
  // An unpositioned source is relative to the listener, so the origin puts it right at the
  // listener, with no panning or fading.
  const Position at = request.positioned ? request.position : Position{};
  alSource3f(source, AL_POSITION, at.x, at.y, at.z);
  alSourcef(source, AL_REFERENCE_DISTANCE, request.referenceDistance);
  chosen->bus = request.bus;
  chosen->gain = request.gain;
  chosen->loop = request.loop;
  chosen->phase = Phase::Playing;
  chosen->started = ++s.starts;
  // Cuts off handles to the slot's previous sound. Past 4294967295 the count wraps to 0, which is
  // skipped because it marks an unused slot.
  if (++chosen->generation == 0) chosen->generation = 1;
  s.applyGain(*chosen);
  // During a freeze the slot is marked playing but its source waits; setFrozen(false) starts it
  // with the others.
  if (!s.frozen) alSourcePlay(source);
  return {std::uint32_t(chosen - s.slots.data()) + 1, chosen->generation};
}

void AudioOutput::stop(Voice voice) {
  if (!state_) return;
  if (Slot* slot = state_->slotFor(voice)) {
    alSourceStop(slot->source);
    slot->phase = Phase::Idle;
  }
}

void AudioOutput::pause(Voice voice) {
  if (!state_) return;
  Slot* slot = state_->slotFor(voice);
  if (!slot) return;
  // A sound that already ended must not become paused, or resume() would start it again from the
  // beginning.
  state_->settle(*slot);
  if (slot->phase != Phase::Playing) return;
  // In a freeze the source is already held, so changing the phase is enough: the thaw starts only
  // slots marked playing.
  if (!state_->frozen) alSourcePause(slot->source);
  slot->phase = Phase::Paused;
}

void AudioOutput::resume(Voice voice) {
  if (!state_) return;
  Slot* slot = state_->slotFor(voice);
  if (!slot || slot->phase != Phase::Paused) return;
  slot->phase = Phase::Playing;
  if (!state_->frozen) alSourcePlay(slot->source);
}

bool AudioOutput::isPlaying(Voice voice) const {
  const Slot* slot = state_ ? state_->slotFor(voice) : nullptr;
  return slot && state_->phaseOf(*slot) == Phase::Playing;
}

bool AudioOutput::isPaused(Voice voice) const {
  const Slot* slot = state_ ? state_->slotFor(voice) : nullptr;
  return slot && slot->phase == Phase::Paused;
}

void AudioOutput::setGain(Voice voice, float gain) {
  if (!state_) return;
  if (Slot* slot = state_->slotFor(voice)) {
    // Kept apart from the bus volume, so setBusDecibels() can work out the product again.
    slot->gain = gain;
    state_->applyGain(*slot);
  }
}

void AudioOutput::setPosition(Voice voice, Position position) {
  if (!state_) return;
  if (Slot* slot = state_->slotFor(voice)) alSource3f(slot->source, AL_POSITION, position.x, position.y, position.z);
}

void AudioOutput::setLooping(Voice voice, bool loop) {
  if (!state_) return;
  if (Slot* slot = state_->slotFor(voice)) {
    // play() reads this too: a looping voice is not taken for a newer sound.
    slot->loop = loop;
    alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void AudioOutput::setFrozen(bool frozen) {
  if (!state_ || state_->frozen == frozen) return;
  State& s = *state_;
  std::array<ALuint, kVoiceCount> held{};
  ALsizei count = 0;
  for (std::size_t i = 0; i < s.slotCount; ++i) {
    s.settle(s.slots[i]);  // before the freeze, so a sound that ran out is not started again
    if (s.slots[i].phase == Phase::Playing) held[std::size_t(count++)] = s.slots[i].source;
  }
  // Changed only after the loop, because settle() reads the old value. On a thaw it must still be
  // true there: a reused source that has not started yet reads as stopped, and would be marked
  // idle and lost.
  s.frozen = frozen;
  if (count == 0) return;
  // All at once, so sounds that were together stay together.
  if (frozen) {
    alSourcePausev(count, held.data());
  } else {
    alSourcePlayv(count, held.data());
  }
}

void AudioOutput::setListener(Position position, Position forward, Position up) {
  if (!state_) return;
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioOutput::setBusDecibels(Bus bus, float decibels) {
  if (!state_) return;
  State& s = *state_;
  const float gain = gainFromDecibels(decibels);
  // Stored even when no voice is on the bus, as play() applies it to later sounds.
  s.busGain[std::size_t(bus)] = gain;
  if (bus == Bus::Master) {
    alListenerf(AL_GAIN, gain);
    return;
  }
  for (std::size_t i = 0; i < s.slotCount; ++i) {
    if (s.slots[i].bus == bus) s.applyGain(s.slots[i]);
  }
}

}  // namespace engine::audio
