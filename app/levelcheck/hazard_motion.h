// Where the moving hazards of a level are at a moment of play, counted from the moment the
// level container is switched on (every hazard begins in that frame). The sizes are those the
// scene builder gives the hazard parts; content/levels/README.md describes the same motions
// for level designers.
#pragma once
#include "platform/math.h"

namespace levelcheck {

// What the route proof assumes of the player and of the level's shared blade speed.
struct MotionSettings {
  float walkingSpeed = 4.0f;   // units per second at full stick deflection
  float capsuleRadius = 0.4f;  // the character's capsule, with a little room to spare
  float bladeSpeed = 50.0f;    // degrees per second, shared by every blade and coin
  float timingSlack = 0.1f;    // seconds a player may be early or late at any hazard
  float safeSink = 1.2f;       // how far moving spikes must be down to walk over them
};

// ---- moving spikes ("spiky") ----
inline constexpr float kSpikeFootprint = 0.9f;  // side of the spike bed, in cells
inline constexpr float kSpikeTravel = 2.0f;     // units sunk at the bottom of the motion
inline constexpr float kSpikeCycle = 7.0f;      // seconds: down 2, up 2, rest 3 at the top

// Units below the rest height: 0 for the first 1.5 s, then down in 2 s with an in-out sine,
// straight back up in 2 s, 3 s of rest at the top, and again.
float spikeSink(float seconds);

// ---- rotating blades ("rb") ----
inline constexpr float kBladeArmHalfWidth = 0.25f;
// From the hub's centre to the tip of either arm: the hub's half width and an arm of 1.45 cells.
inline float bladeReach(float cell) { return 0.35f + 1.45f * cell; }
// The direction arm A points at (arm B points the other way), on the floor plane. Turning
// about the up axis by a positive angle takes +x toward -z: clockwise seen from above.
kv::Vec3 bladeDirection(float seconds, float degreesPerSecond);
// Seconds until the blade looks the same again: its two arms make it repeat every half turn.
inline float bladePeriod(float degreesPerSecond) { return 180.0f / degreesPerSecond; }

// ---- animated hazards ("Bakara") ----
inline constexpr float kMaceHalfSize = 0.4f;
inline constexpr float kMacePeriod = 4.0f;  // seconds for one swing there and back
// How far the mace is from its cell's centre along the row (+x is toward the next column):
// one cell each way, first toward +x.
float maceOffset(float seconds, float cell);

}  // namespace levelcheck
