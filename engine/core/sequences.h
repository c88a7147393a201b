// The timed-sequence scheduler: coroutines owned by behaviours, resumed between frames.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/std_compat.h"

namespace kv { class Behaviour; }

namespace engine {

class World;

class Sequences {
 public:
  explicit Sequences(World& world) : world_(world) {}
  ~Sequences();
  Sequences(const Sequences&) = delete;
  Sequences& operator=(const Sequences&) = delete;

  kv::SequenceHandle start(kv::Behaviour& owner, kv::TimedSequence seq);
  bool running(std::uint32_t slot, std::uint32_t generation) const;
  void stop(std::uint32_t slot, std::uint32_t generation);
  void beginFrame(std::uint64_t frame) { frame_ = frame; }  // waits begun from now on count from this frame
  void tick(float scaledDt);
  void stopWhereOwnerInactive();  // after a deactivation or destroy
  void discardAll();              // scene load
  std::size_t runningCount() const;

  // called from the awaiters
  void waitSeconds(std::uint32_t slot, double seconds);
  void waitFrame(std::uint32_t slot);
  void finished(std::uint32_t slot);
  void failed(std::uint32_t slot, const char* what);

 private:
  enum class State : std::uint8_t { Free, Running, WaitTime, WaitFrame, Done };
  struct Entry {
    kv::coroutine_handle<kv::detail::SequencePromise> handle;
    std::uint32_t generation = 0;
    kv::ObjectId owner{};
    std::uint32_t ownerSerial = 0;
    State state = State::Free;
    double remaining = 0;
    std::uint64_t since = 0;  // frame in which the wait began
    bool stopRequested = false;
    bool executing = false;
  };
  void resume(std::uint32_t slot);
  void release(std::uint32_t slot);

  World& world_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
