// Records behind generation-checked handles. A record never moves once made (Bullet keeps
// pointers into it); a freed slot is reused under the next generation, so an old handle to it
// finds nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine::physics {

template <class Record>
class SlotPool {
 public:
  static constexpr std::uint32_t kIndexBits = 20;
  static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr std::uint32_t kGenerationLimit = 1u << (32 - kIndexBits);

  // A new record and its handle value, or {null, 0} when every slot is taken.
  std::pair<Record*, std::uint32_t> add() {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() > kIndexMask) return {nullptr, 0};
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.record = std::make_unique<Record>();
    ++live_;
    return {slot.record.get(), (slot.generation << kIndexBits) | index};
  }

  Record* get(std::uint32_t handle) const {
    const std::uint32_t index = handle & kIndexMask;
    if (handle == 0 || index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (slot.generation != handle >> kIndexBits) return nullptr;
    return slot.record.get();
  }

  // Destroys the record; the caller has taken it out of the Bullet world first.
  void remove(std::uint32_t handle) {
    if (!get(handle)) return;
    Slot& slot = slots_[handle & kIndexMask];
    slot.record.reset();
    // Generation 0 is never issued, so a handle value is never 0. A slot whose generations run
    // out is retired rather than wrapped, so no stale handle can ever match again.
    if (++slot.generation < kGenerationLimit) free_.push_back(handle & kIndexMask);
    --live_;
  }

  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const Slot& slot : slots_) {
      if (slot.record) fn(*slot.record);
    }
  }

  std::size_t size() const { return live_; }

 private:
  struct Slot {
    std::unique_ptr<Record> record;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace engine::physics
