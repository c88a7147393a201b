// Timed sequences: routines that run in steps across frames, as C++20 coroutines.
//
//   kv::TimedSequence Foo::blink() { co_await kv::seconds(2); ...; co_await kv::nextFrame(); }
//   handle = start(blink());
// Waits count game time (scaled): at time scale 0 they stand still. A sequence is owned by
// the behaviour that started it (see Behaviour::start).
#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/std_compat.h"

namespace kv {

class TimedSequence;

namespace detail {
struct SequencePromise;
// Engine side: called by the awaiters below when a sequence suspends.
void waitSeconds(kv::coroutine_handle<SequencePromise> h, double seconds);
void waitFrame(kv::coroutine_handle<SequencePromise> h);
void sequenceFinished(kv::coroutine_handle<SequencePromise> h);
void sequenceFailed(kv::coroutine_handle<SequencePromise> h, std::exception_ptr e);

struct SequencePromise {
  std::uint32_t slot = 0;       // the engine's bookkeeping:
  void* scheduler = nullptr;    // the slot, and whose it is
  TimedSequence get_return_object();
  kv::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(kv::coroutine_handle<SequencePromise> h) noexcept { sequenceFinished(h); }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { sequenceFailed(kv::coroutine_handle<SequencePromise>::from_promise(*this), std::current_exception()); }
};
}  // namespace detail

// The coroutine type. Lazily started: nothing runs until Behaviour::start.
class TimedSequence {
 public:
  using promise_type = detail::SequencePromise;
  TimedSequence() = default;
  explicit TimedSequence(kv::coroutine_handle<promise_type> h) : h_(h) {}
  TimedSequence(TimedSequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  TimedSequence& operator=(TimedSequence&& o) noexcept {
    if (this != &o) { if (h_) h_.destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  TimedSequence(const TimedSequence&) = delete;
  TimedSequence& operator=(const TimedSequence&) = delete;
  ~TimedSequence() { if (h_) h_.destroy(); }
  kv::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

 private:
  kv::coroutine_handle<promise_type> h_;
};

inline TimedSequence detail::SequencePromise::get_return_object() {
  return TimedSequence(kv::coroutine_handle<SequencePromise>::from_promise(*this));
}

// Wait this many seconds of game time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(kv::coroutine_handle<detail::SequencePromise> h) const { detail::waitSeconds(h, seconds); }
  void await_resume() const noexcept {}
};
// Wait until the next frame.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(kv::coroutine_handle<detail::SequencePromise> h) const { detail::waitFrame(h); }
  void await_resume() const noexcept {}
};
inline WaitSeconds seconds(double s) { return {s}; }
inline WaitFrame nextFrame() { return {}; }

// A handle to a running sequence: empty, running or ended. Stopping an ended one is a no-op.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
  bool running() const;
  void stop() const;
  explicit operator bool() const { return running(); }
  bool empty() const { return generation_ == 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace kv
