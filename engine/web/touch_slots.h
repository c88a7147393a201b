// The browser numbers each touching finger with an identifier of its own choosing (small on
// some browsers, large and ever-growing on others); the shared input wants small pointer
// numbers, 0 being the mouse's. A finger keeps its number from touchstart to touchend.
#pragma once
#include <array>

namespace engine::web {

class TouchSlots {
 public:
  static constexpr int kSlots = 10;
  // The pointer of a finger that just went down (a free one, or the oldest's when ten are down).
  int press(long identifier);
  // The pointer of a finger already down; -1 for one never seen (its start went elsewhere).
  int find(long identifier) const;
  // Frees the finger's pointer and gives it; -1 for one never seen.
  int release(long identifier);
  void clear() { used_ = {}; }

 private:
  struct Slot {
    bool used = false;
    long identifier = 0;
    unsigned age = 0;
  };
  std::array<Slot, kSlots> used_{};
  unsigned clock_ = 0;
};

}  // namespace engine::web
