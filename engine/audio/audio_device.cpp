// Opening and closing the output: the system's device, the loopback device, or none.
#include <string>

#include "engine/audio/audio_state.h"

namespace engine::audio {
namespace {

void say(const LogSink& log, const std::string& line) {
  if (log) log(line);
}

template <class Function>
Function extension(const char* name) {
  // Null when the library lacks the function, so the result has to be tested before it is called.
  return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

AudioOutput::AudioOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
AudioOutput::~AudioOutput() = default;

std::unique_ptr<AudioOutput> AudioOutput::silent() { return std::unique_ptr<AudioOutput>(new AudioOutput(nullptr)); }

std::unique_ptr<AudioOutput> AudioOutput::open(LogSink log, const char* deviceName) {
  const std::string which = deviceName ? std::string("\"") + deviceName + "\"" : "the default device";
  // From here on the state owns whatever has been opened: an early return destroys it, and its
  // destructor releases just the parts that exist.
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(deviceName);
  if (!state->device) {
    say(log, "audio: could not open " + which + "; playing without sound");
    return silent();
  }
  state->context = alcCreateContext(state->device, nullptr);
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    say(log, "audio: could not start mixing on " + which + "; playing without sound");
    return silent();
  }
  if (!state->prepare()) {
    say(log, "audio: " + which + " gave no voices; playing without sound");
    return silent();
  }
  state->log = std::move(log);
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(state)));
}

std::unique_ptr<AudioOutput> AudioOutput::openLoopback(LogSink log, int sampleRate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    say(log, "audio: OpenAL has no loopback device (ALC_SOFT_loopback); playing without sound");
    return silent();
  }
#ifndef KARVELO_AL_LOOPBACK
  (void)sampleRate;
  return silent();
#else
  const auto openDevice = extension<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
  const auto formatSupported = extension<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
  auto state = std::make_unique<State>();
  state->renderSamples = extension<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
  state->device = openDevice ? openDevice(nullptr) : nullptr;
  // The tests run left to right, so formatSupported is called only with an open device and a
  // non-null pointer.
  if (!state->device || !formatSupported || !state->renderSamples ||
      !formatSupported(state->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    say(log, "audio: could not open the loopback device for stereo float at " + std::to_string(sampleRate) +
                 " Hz; playing without sound");
    return silent();
  }
  // Plain panning and no limiter, so what is rendered is exactly the mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE, 0};
  state->context = alcCreateContext(state->device, attributes);
  if (!state->context || !alcMakeContextCurrent(state->context) || !state->prepare()) {
    say(log, "audio: could not start mixing on the loopback device; playing without sound");
    return silent();
  }
  state->log = std::move(log);
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(state)));
#endif
}

// Sources are made one at a time, so a device with few of them still gives a smaller pool: if the
// 17th fails, slotCount stays 16 and later loops leave the other slots alone.
bool AudioOutput::State::prepare() {
  for (Slot& slot : slots) {
    // Clears any older error, so the check below speaks only of this source.
    alGetError();
    alGenSources(1, &slot.source);
    if (alGetError() != AL_NO_ERROR) break;
    ++slotCount;
  }
  // With a reference distance of 8 and the default rolloff of 1, a sound 16 metres away plays at 8
  // / (8 + (16 - 8)) = half gain.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);
  return slotCount > 0;
}

// Copes with a set-up that stopped halfway. Sources go before buffers, as OpenAL refuses to delete
// a buffer still attached to a source, and the context goes before its device.
AudioOutput::State::~State() {
  if (context) {
    alcMakeContextCurrent(context);
    for (std::size_t i = 0; i < slotCount; ++i) {
      alSourceStop(slots[i].source);
      alDeleteSources(1, &slots[i].source);
    }
    if (!buffers.empty()) alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
}

bool AudioOutput::hasDevice() const { return state_ != nullptr; }

// Needs room in `out` for two floats per frame: 512 frames fill 1024.
bool AudioOutput::render(float* out, int frames) {
  if (!state_ || !state_->renderSamples || frames <= 0) return false;
  state_->renderSamples(state_->device, out, frames);
  return true;
}

}  // namespace engine::audio
