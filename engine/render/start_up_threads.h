// The start-up bakes (font distance fields, the UI's pictures) share their work out over a few
// threads. The browser build has no threads: std::async(std::launch::async) there never runs
// its task, so the same work runs on the calling thread, in the same order of results.
#pragma once
#include <algorithm>
#include <cstddef>
#include <future>
#include <thread>
#include <utility>

namespace engine::render {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kStartUpThreads = false;
#else
inline constexpr bool kStartUpThreads = true;
#endif

// Threads to split one bake over, the caller's own among them: half the cores, at most four.
inline std::size_t startUpWorkers() {
  if constexpr (!kStartUpThreads) return 1;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

// `task` beside the caller, on a thread of its own; without threads, when its result is asked for.
template <class Task>
auto alongside(Task&& task) {
  return std::async(kStartUpThreads ? std::launch::async : std::launch::deferred, std::forward<Task>(task));
}

}  // namespace engine::render
