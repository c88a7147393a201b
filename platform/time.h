// Game time: frame time scaled by the global time scale, and unscaled time beside it.
// The time scale is global to the application run and survives scene loads.
#pragma once
#include <cstdint>

namespace kv::time {
float delta();               // this frame's duration in game time (scaled)
float unscaledDelta();       // this frame's real duration
double now();                // game time since the application started
double unscaledNow();        // real time since the application started
float scale();               // the global game-time scale
void setScale(float scale);  // 0 stops every wait, countdown and frame-timed motion
std::uint64_t frameCount();  // frames run since the application started
}  // namespace kv::time
