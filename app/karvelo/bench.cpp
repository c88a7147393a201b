/*
 * Times the game in a real window and prints the figures beside their targets. One cold start is
 * measured up to the first drawn frame, then the level with the most children is started through
 * the menu's own operation and left to settle. After that, each pass of the loop takes three
 * samples: the whole frame, its game part alone, and an empty frame as the floor. The game always
 * advances by 1/60 s a frame, whatever the real time spent.
 */
#include "app/karvelo/bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace desktop {

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
struct Stats {
  double median = 0, p99 = 0;
};
// Takes its own copy because sorting reorders the samples. With 200 samples the median is at index
// 100 and the p99 at index 198; with none, both are 0.
Stats stats(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}
// Reaches the running object through the class's registered static named "instance"; null when the
// class, that static or the object it holds is not there.
kv::Behaviour* live(const char* cls) {
  const kv::ClassInfo* info = kv::findClass(cls);
  if (!info) return nullptr;
  for (const kv::StaticInfo& st : info->statics) {
    if (st.name != "instance") continue;
    const kv::FieldValue v = st.get();
    if (auto* o = std::get_if<kv::Object>(&v)) return o->behaviourNamed(cls);
  }
  return nullptr;
}
// Invokes an operation by name on the live object, and returns false without calling anything when
// either is not found.
bool call(const char* cls, const char* op, kv::FieldValue arg = {}) {
  kv::Behaviour* b = live(cls);
  const kv::ClassInfo* info = kv::findClass(cls);
  const kv::OperationInfo* o = info ? info->operation(op) : nullptr;
  if (!b || !o) return false;
  o->call(*b, arg);
  return true;
}
}  // namespace

int runBench(DesktopOptions options, double seconds) {
  // With vsync on, presenting would wait for the display and the times would show its refresh rate
  // instead of the work done.
  options.vsync = false;
  options.scripted = true;
  options.silent = true;
  const auto coldStart = Clock::now();
  Desktop game(options);
  if (!game.ok()) return 1;
  const auto opened = Clock::now();
  game.session().start(1.0f / 60);
  const auto started = Clock::now();
  game.draw(1.0f / 60);
  // GL calls may return before the GPU has done the work; Finish waits for it, so the drawing
  // falls inside the measured time.
  game.window().gl().Finish();
  const double coldMs = ms(Clock::now() - coldStart);
  const double sceneMs = ms(started - opened), drawMs = ms(Clock::now() - started);

  // the largest level: the last container with the most direct children
  int largest = 0;
  std::size_t most = 0;
  for (kv::Object root : kv::roots())
    if (root.name() == "levelss")
      for (int i = 0; i < root.childCount(); ++i)
        if (root.child(i).name() == "levels")
          for (int l = 0; l < root.child(i).childCount(); ++l)
            if (static_cast<std::size_t>(root.child(i).child(l).childCount()) >= most) {
              // The >= lets a later container win a tie: with child counts 40, 55, 55 the result
              // is index 2.
              most = static_cast<std::size_t>(root.child(i).child(l).childCount());
              largest = l;
            }
  if (!call("UIManager", "PlayLevel", static_cast<std::int64_t>(largest)))
    std::fprintf(stderr, "bench: no menu to start level %d\n", largest);
  // 90 steps of 1/60 s make 1.5 s of game time, kept out of the samples.
  for (int i = 0; i < 90; ++i) {  // the level comes up, the camera settles
    game.frame(1.0f / 60);
    game.draw(1.0f / 60);
  }
  call("GUIevents", "OnActivatingLight");
  std::vector<double> frames, cpu, floor;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto& gl = game.window().gl();
  while (Clock::now() < until) {
    game.pumpEvents();
    // Taken after the events are pumped, so handling them counts in no sample.
    const auto t0 = Clock::now();
    game.frame(1.0f / 60);
    const auto t1 = Clock::now();
    game.draw(1.0f / 60);
    gl.Finish();
    const auto t2 = Clock::now();
    frames.push_back(ms(t2 - t0));
    cpu.push_back(ms(t1 - t0));
    // the floor: an empty frame, cleared and presented
    engine::render::FrameSetup empty;
    game.renderer().beginFrame(empty);
    game.renderer().flush();
    game.window().present();
    gl.Finish();
    floor.push_back(ms(Clock::now() - t2));
    // 240 frames of 1/60 s are 4 s of game time between presses.
    if (frames.size() % 240 == 0) call("GUIevents", "OnActivatingLight");  // keep the light on
  }
  const Stats f = stats(frames), c = stats(cpu), e = stats(floor);
  std::printf("karvelo --bench: level %d at %dx%d, light on, %zu frames\n", largest, options.width, options.height,
              frames.size());
  std::printf("  frame (game + draw + glFinish)  median %6.2f ms  p99 %6.2f ms   target p99 <= 16.7 ms\n", f.median, f.p99);
  std::printf("  game frame on the CPU           median %6.3f ms  p99 %6.3f ms   target <= 1 ms\n", c.median, c.p99);
  // The ratio is the median frame over the median floor; a floor of 0 prints 0.0 instead of
  // dividing by it.
  std::printf("  floor (clear + present)         median %6.2f ms  p99 %6.2f ms   ratio %.1fx\n", e.median, e.p99,
              e.median > 0 ? f.median / e.median : 0.0);
  std::printf("  cold start to the first menu frame %.0f ms   target <= 500 ms\n", coldMs);
  const StartupTimes& st = game.startupTimes();
  std::printf(
      "    window %.0f, renderer %.0f (fonts %s), audio %.0f, session %.0f, scene 0 and its frame %.0f, first draw %.0f ms\n",
      st.window, st.renderer, st.fontsFromCache ? "read from the cache" : "baked", st.audio, st.session, sceneMs, drawMs);
  return 0;
}

}  // namespace desktop
