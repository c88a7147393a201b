// A stand-in maze level for the renderer's demo and benchmark: floor tiles, walls,
// spikes, blades, coins, pickups and the hero, fed to the renderer the way the engine's
// core feeds a real level.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace demo {

struct Piece {
  kv::Mesh mesh;
  kv::Vec3 position;
  kv::Vec3 scale;
  kv::Material material;
  float spin = 0;  // degrees per second about y
  float bob = 0;   // metres of up-and-down
  float phase = 0;
};

struct Level {
  int size = 0;                    // tiles per side
  std::vector<std::uint8_t> wall;  // size * size, 1 where a wall stands
  std::vector<Piece> fixed;        // floor and walls: merged once
  std::vector<Piece> moving;       // hazards, coins, pickups
  kv::Vec3 start{};                // the hero's tile
  kv::Vec3 centre{};
  int hazards = 0, coins = 0, floors = 0, walls = 0;
};

// A maze of `rooms` x `rooms` two-tile corridors separated by one-tile walls.
Level makeLevel(int rooms, int hazards, int coins, std::uint32_t seed);

// Level set-up: the floor and walls into the renderer's static geometry.
void commitFixed(const Level& level, engine::render::StaticGeometry& geometry);

// One frame's moving pieces at `time` seconds.
void submitMoving(const Level& level, float time, engine::render::Renderer& renderer);

// The hero, its glow, and the pickup lights near it.
void submitHero(kv::Vec3 position, float time, engine::render::Renderer& renderer);

// The dark follow view and the lit overview.
engine::render::FrameSetup darkSetup(kv::Vec3 hero, float time);
engine::render::FrameSetup litSetup(const Level& level, float time);

}  // namespace demo
