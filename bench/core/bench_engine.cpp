// One headless engine frame of a busy scene: 1,000 objects, 500 of them running onFrame,
// 200 running a sequence that waits one frame at a time, 50 tweens. Prints the time per
// frame and the heap allocations per frame once the scene is in its steady state.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "../../tests/core/fixture.h"
#include "bench/common/allocation_count.h"
#include "platform/behaviour.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {

struct Spinner : kv::BehaviourOf<Spinner> {
  static constexpr std::string_view kClassName = "Spinner";
  static inline bool spin = true;  // false: an empty onFrame, to see the engine's own cost
  bool sequenced = false;
  int ticks = 0;
  void onBegin() override {
    if (sequenced) start(loop());
  }
  void onFrame() override {
    if (spin) object().rotate(kv::kUp, 50 * kv::time::delta());
    else ++ticks;
  }
  kv::TimedSequence loop() {
    for (;;) {
      ++ticks;
      co_await kv::nextFrame();
    }
  }
};

}  // namespace

struct Figures {
  double median, p99, allocationsPerFrame;
};

Figures measure(int frames) {
  testing_support::EngineFixture f;
  f.launch([] {
    kv::Object level = kv::createObject("level");
    for (int i = 0; i < 1000; ++i) {
      kv::Object o = kv::createObject(std::to_string(i), level);
      o.setPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
      if (i < 500) o.addBehaviour<Spinner>();
      if (i >= 500 && i < 700) o.addBehaviour<Spinner>().sequenced = true;
    }
  });
  f.frames(2);
  kv::Object level = kv::findRoot("level");
  for (int i = 0; i < 50; ++i) {
    kv::Object o = level.child(900 + i);
    kv::TweenSequence s = kv::tween::sequence();
    s.append(kv::tween::moveTo(o, o.position() + kv::Vec3{0, -2, 0}, 2).setEase(kv::Ease::InOutSine));
    s.setLoops(-1, kv::LoopType::Yoyo);
    s.prependInterval(1.5f);
  }
  f.frames(120);  // warm up: every buffer at its size

  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames));
  const long long before = allocationCount();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f.engine.frame(1.0f / 60);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  const long long allocs = allocationCount() - before;
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2], p99 = times[times.size() * 99 / 100];
  return {median, p99, static_cast<double>(allocs) / frames};
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 20000;
  const Figures busy = measure(frames);
  Spinner::spin = false;
  const Figures bare = measure(frames);
  std::printf("engine frame: 1000 objects, 500 onFrame, 200 sequences waiting a frame, 50 tweens\n");
  std::printf("  onFrame rotating its object   median %6.1f us  p99 %6.1f us  allocations/frame %.3f\n", busy.median / 1000,
              busy.p99 / 1000, busy.allocationsPerFrame);
  std::printf("  onFrame empty (engine alone)  median %6.1f us  p99 %6.1f us  allocations/frame %.3f\n", bare.median / 1000,
              bare.p99 / 1000, bare.allocationsPerFrame);
  std::printf("  targets: <= 20 us per frame, 0 allocations\n");
  return 0;
}
