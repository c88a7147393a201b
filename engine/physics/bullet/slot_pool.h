// Records behind generation-checked handles. A record never moves once made (Bullet keeps
// pointers into it); a freed slot is reused under the next generation, so an old handle to it
// finds nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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
    slot.record = new (storage(index)) Record();
    ++live_;
    return {slot.record, (slot.generation << kIndexBits) | index};
  }

  Record* get(std::uint32_t handle) const {
    const std::uint32_t index = handle & kIndexMask;
    if (handle == 0 || index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (slot.generation != handle >> kIndexBits) return nullptr;
    return slot.record;
  }

  // Destroys the record; the caller has taken it out of the Bullet world first.
  void remove(std::uint32_t handle) {
    if (!get(handle)) return;
    Slot& slot = slots_[handle & kIndexMask];
    std::destroy_at(slot.record);
    slot.record = nullptr;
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

  SlotPool() = default;
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;
  ~SlotPool() {
    for (Slot& slot : slots_)
      if (slot.record) std::destroy_at(slot.record);
  }

 private:
  // Records live in blocks of kBlock, each slot's at a fixed place: a level's thousands of
  // colliders cost a few hundred allocations, not one each.
  static constexpr std::size_t kBlock = 64;
  struct alignas(Record) Cell {
    std::byte bytes[sizeof(Record)];
  };
  void* storage(std::uint32_t index) {
    const std::size_t block = index / kBlock;
    if (block == blocks_.size()) blocks_.push_back(std::unique_ptr<Cell[]>(new Cell[kBlock]));
    return blocks_[block][index % kBlock].bytes;
  }

  struct Slot {
    Record* record = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<std::unique_ptr<Cell[]>> blocks_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace engine::physics
