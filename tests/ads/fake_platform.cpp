/*
 * Answers the platform calls of the ad controllers from one shared Platform object. A started
 * sequence runs at once up to its first wait, which parks its handle in waiting. From there
 * passWaits resumes it or dropSequences destroys it.
 */
#include "tests/ads/fake_platform.h"

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/scene.h"

namespace adtest {

Platform& platform() {
  static Platform p;
  return p;
}

void resetPlatform() {
  // Comes first, so parked sequences are gone before the store and app they may use are replaced.
  dropSequences();
  Platform& p = platform();
  p.prefs = engine::MemoryPrefsStore();
  p.app = FakeApp();
  p.sceneLoads = 0;
  p.waitLengths.clear();
}

void passWaits() {
  // Taken out first because a resumed sequence may park itself again, which would grow the vector
  // under the loop.
  auto now = std::move(platform().waiting);
  platform().waiting.clear();
  for (auto h : now) h.resume();
}

void dropSequences() {
  for (auto h : platform().waiting) h.destroy();
  platform().waiting.clear();
}

}  // namespace adtest

kv::PrefsStore& kv::prefs() { return adtest::platform().prefs; }
kv::AppServices& kv::app() { return adtest::platform().app; }
kv::AdClient& kv::ads() { return *adtest::platform().ads; }
void kv::loadScene(int) { ++adtest::platform().sceneLoads; }

kv::SequenceHandle kv::Behaviour::start(TimedSequence sequence) {
  if (auto h = sequence.release()) h.resume();
  return {};
}

void kv::detail::waitSeconds(kv::coroutine_handle<SequencePromise> h, double seconds) {
  adtest::platform().waiting.push_back(h);
  adtest::platform().waitLengths.push_back(seconds);
}
void kv::detail::waitFrame(kv::coroutine_handle<SequencePromise> h) { adtest::platform().waiting.push_back(h); }
void kv::detail::sequenceFinished(kv::coroutine_handle<SequencePromise> h) { h.destroy(); }
void kv::detail::sequenceFailed(kv::coroutine_handle<SequencePromise>, std::exception_ptr) {
  adtest::platform().app.log("sequence failed");
}
bool kv::Object::activeInHierarchy() const { return adtest::platform().objectsActive; }
