// The four music loops, one per band of ten levels, from calm to urgent. Each is a whole number
// of bars and fills a wrapping mix sized to exactly that many bars.
#pragma once
#include "content/sounds/mix.h"

namespace engine::sounds {

struct LoopShape {
  double beatsPerMinute;
  int bars;  // of four beats
  constexpr double seconds() const { return bars * 4 * 60.0 / beatsPerMinute; }
};

inline constexpr LoopShape kCalmLoop{80.0, 8};
inline constexpr LoopShape kTenseLoop{100.0, 12};
inline constexpr LoopShape kDrivingLoop{120.0, 16};
inline constexpr LoopShape kUrgentLoop{140.0, 16};

void calmLoop(Mix& mix);     // levels 0-9: calm and curious
void tenseLoop(Mix& mix);    // levels 10-19
void drivingLoop(Mix& mix);  // levels 20-29: darker and driving
void urgentLoop(Mix& mix);   // levels 30 on

}  // namespace engine::sounds
