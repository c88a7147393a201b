/*
 * Pauses or resumes the device behind the current OpenAL context. The extension call is looked up
 * at run time, and when it is absent nothing happens.
 */
#include "engine/web/sound_pause.h"

#include <AL/alc.h>

namespace engine::web {

void holdSound(bool held) {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  if (!device) return;  // no sound device: nothing to hold
  using DeviceCall = void (*)(ALCdevice*);
  auto call = reinterpret_cast<DeviceCall>(alcGetProcAddress(device, held ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
  if (call) call(device);
}

}  // namespace engine::web
