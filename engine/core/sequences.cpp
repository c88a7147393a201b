/*
 * Runs behaviours' coroutines in reusable slots and resumes each one when its wait is over.
 * start() takes over the coroutine, runs it to its first wait and returns a slot and generation;
 * the awaiters write the next state into that slot, and tick() resumes it when due. A running
 * coroutine may start or stop others, so a slot in execution is flagged rather than destroyed, and
 * resume() frees it once control is back. beginFrame() has to set the frame number before tick(),
 * which passes over waits begun in the current frame.
 */
#include "engine/core/sequences.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "platform/app.h"
#include "platform/behaviour.h"

namespace engine {

namespace {
// Waits that end within this much of zero count as ended: frame times add up in floats.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Sequences::~Sequences() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

kv::SequenceHandle Sequences::start(kv::Behaviour& owner, kv::TimedSequence seq) {
  // From here on this class owns the coroutine: each path must store the handle or destroy it, or
  // its frame leaks.
  auto handle = seq.release();
  if (!handle) return {};
  // A behaviour whose object is inactive cannot run a sequence.
  if (!owner.object().activeInHierarchy()) {
    handle.destroy();
    return {};
  }
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  // Generation 0 marks a handle that names nothing, so the counter steps from 4294967295 to 1. The
  // new number makes handles to the slot's former sequence fail in running().
  e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
  e.handle = handle;
  e.owner = owner.object().id();
  e.ownerSerial = owner.serial();
  e.state = State::Running;
  e.stopRequested = false;
  e.executing = false;
  // The awaiters find their slot through the promise, so both fields must be set before the first
  // resume.
  handle.promise().slot = slot;
  handle.promise().scheduler = this;
  // Copied out because resume() may grow entries_ and leave `e` dangling.
  const std::uint32_t generation = e.generation;
  resume(slot);
  return {slot, generation};
}

void Sequences::resume(std::uint32_t slot) {
  {
    Entry& e = entries_[slot];
    e.state = State::Running;
    e.executing = true;
  }
  auto h = entries_[slot].handle;
  h.resume();  // may start or stop other sequences: entries_ may grow
  // Looked up again since the vector may have moved. A body that ended or was told to stop is
  // freed here, now that it is suspended.
  Entry& e = entries_[slot];
  e.executing = false;
  if (e.state == State::Done || e.stopRequested) release(slot);
}

void Sequences::release(std::uint32_t slot) {
  Entry& e = entries_[slot];
  // A second release would put the slot into free_ twice and give it to two sequences.
  if (e.state == State::Free) return;
  if (e.handle) e.handle.destroy();
  e.handle = {};
  e.state = State::Free;
  e.stopRequested = false;
  free_.push_back(slot);
}

bool Sequences::running(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= entries_.size()) return false;
  const Entry& e = entries_[slot];
  return e.generation == generation && e.state != State::Free && e.state != State::Done && !e.stopRequested;
}

void Sequences::stop(std::uint32_t slot, std::uint32_t generation) {
  if (!running(slot, generation)) return;
  Entry& e = entries_[slot];
  // A sequence can stop itself or be stopped by code it calls, and destroying a coroutine that is
  // not suspended is undefined.
  if (e.executing) {
    e.stopRequested = true;  // it runs on to its next wait, then ends
  } else {
    release(slot);
  }
}

void Sequences::waitSeconds(std::uint32_t slot, double seconds) {
  Entry& e = entries_[slot];
  e.state = State::WaitTime;
  e.remaining = seconds;
  e.since = frame_;
}

void Sequences::waitFrame(std::uint32_t slot) {
  Entry& e = entries_[slot];
  e.state = State::WaitFrame;
  e.since = frame_;
}

void Sequences::finished(std::uint32_t slot) { entries_[slot].state = State::Done; }

// Logs under the owner's class name, or a plain "sequence" when the owner no longer resolves; the
// slot's state stays as it is.
void Sequences::failed(std::uint32_t slot, const char* what) {
  Entry& e = entries_[slot];
  std::string cls = "sequence";
  if (kv::Behaviour* b = world_.resolve(e.owner, e.ownerSerial)) cls = std::string(b->className());
  kv::log(cls + " sequence failed: " + what);
}

void Sequences::tick(float scaledDt) {
  const std::uint64_t frame = frame_;
  const std::size_t n = entries_.size();  // sequences started during this pass wait for the next frame
  for (std::uint32_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    // A 0.05 s wait begun in frame 10 with steps of 0.02 is first reduced in frame 11 and resumes
    // in frame 13. The test also skips a sequence just started in a reused slot below n.
    if (e.since >= frame) continue;
    if (e.state == State::WaitTime) {
      e.remaining -= scaledDt;
      if (e.remaining <= kTimeEpsilon) resume(i);
    } else if (e.state == State::WaitFrame) {
      resume(i);
    }
  }
}

// Ends the sequences instead of pausing them: switching the owner on again does not bring them
// back.
void Sequences::stopWhereOwnerInactive() {
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.state == State::Free || e.state == State::Done) continue;
    const ObjectRecord* r = world_.get(e.owner);
    if (r && r->activeInHierarchy && world_.resolve(e.owner, e.ownerSerial)) continue;
    if (e.executing) e.stopRequested = true;
    else release(i);
  }
}

void Sequences::discardAll() {
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.state == State::Free) continue;
    if (e.executing) e.stopRequested = true;
    else release(i);
  }
}

std::size_t Sequences::runningCount() const {
  std::size_t n = 0;
  for (const Entry& e : entries_)
    if (e.state != State::Free && e.state != State::Done && !e.stopRequested) ++n;
  return n;
}

}  // namespace engine

// ---- the awaiters' side and the handle ----
namespace {
engine::Sequences* schedulerOf(kv::coroutine_handle<kv::detail::SequencePromise> h) {
  return static_cast<engine::Sequences*>(h.promise().scheduler);
}
// Handles hold just a slot and generation, so they act on the current engine; without one,
// running() is false and stop() does nothing.
engine::Sequences* inCharge() {
  engine::Engine* e = engine::Engine::current();
  return e ? &e->sequences() : nullptr;
}
}  // namespace

namespace kv {
namespace detail {
void waitSeconds(kv::coroutine_handle<SequencePromise> h, double seconds) {
  if (engine::Sequences* s = schedulerOf(h)) s->waitSeconds(h.promise().slot, seconds);
}
void waitFrame(kv::coroutine_handle<SequencePromise> h) {
  if (engine::Sequences* s = schedulerOf(h)) s->waitFrame(h.promise().slot);
}
void sequenceFinished(kv::coroutine_handle<SequencePromise> h) {
  if (engine::Sequences* s = schedulerOf(h)) s->finished(h.promise().slot);
}
void sequenceFailed(kv::coroutine_handle<SequencePromise> h, std::exception_ptr e) {
  std::string what = "unknown exception";
  try {
    // Rethrowing gives access to the exception behind the pointer; its text is copied because it
    // may not outlive the handler.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  if (engine::Sequences* s = schedulerOf(h)) s->failed(h.promise().slot, what.c_str());
}
}  // namespace detail

bool SequenceHandle::running() const {
  engine::Sequences* s = inCharge();
  return generation_ != 0 && s && s->running(slot_, generation_);
}
void SequenceHandle::stop() const {
  if (engine::Sequences* s = inCharge(); generation_ != 0 && s) s->stop(slot_, generation_);
}

SequenceHandle Behaviour::start(TimedSequence sequence) {
  engine::Sequences* s = inCharge();
  if (!s) return {};
  return s->start(*this, std::move(sequence));
}
}  // namespace kv
