/*
 * Gives each finger a slot and reports it as slot index plus one, so pointers run from 1 to 10 and
 * 0 stays free.
 */
#include "engine/web/touch_slots.h"

namespace engine::web {

int TouchSlots::press(long identifier) {
  if (const int known = find(identifier); known >= 0) return known;  // a start seen twice
  int chosen = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (!used_[i].used) {
      chosen = i;
      break;
    }
    // Matters only when no slot is free: the lowest age is the earliest press, and that finger
    // loses its pointer to the new one.
    if (used_[i].age < used_[chosen].age) chosen = i;
  }
  used_[chosen] = {true, identifier, ++clock_};
  return chosen + 1;
}

int TouchSlots::find(long identifier) const {
  for (int i = 0; i < kSlots; ++i)
    if (used_[i].used && used_[i].identifier == identifier) return i + 1;
  return -1;
}

int TouchSlots::release(long identifier) {
  const int pointer = find(identifier);
  if (pointer > 0) used_[pointer - 1].used = false;
  return pointer;
}

}  // namespace engine::web
