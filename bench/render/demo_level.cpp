/*
 * Generates a maze from a seed and turns it into renderer calls. makeLevel carves the maze and
 * sorts its pieces into fixed ones, which commitFixed merges into static geometry once, and moving
 * ones, which submitMoving poses again for each frame. The animation is a pure function of the
 * time passed in, so a level is not changed after it is made and any moment can be drawn on its
 * own. The two setup functions supply the camera, fog and lighting that a frame begins with,
 * before pieces and lights are submitted.
 */
#include "demo_level.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace demo {

namespace {

using engine::render::FrameSetup;

// A xorshift generator. The state must not be zero, because shifts and xors of zero give zero for
// ever; makeLevel ensures this by setting the seed's lowest bit.
struct Random {
  std::uint32_t s;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Keeps the top 24 bits and divides by 2 to the 24th, which a float holds exactly, so the result
  // can reach 0 but not 1.
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
};

constexpr float kWallHeight = 1.2f;

kv::Material stone(float r, float g, float b, float shine = 0.12f) { return {{r, g, b, 1}, {0, 0, 0, 1}, shine}; }

}  // namespace

// Needs at least one room, since the start is read from the list of open tiles. All random choices
// draw from one generator in a fixed order, so adding or moving a draw changes everything that
// comes after it for the same seed.
Level makeLevel(int rooms, int hazards, int coins, std::uint32_t seed) {
  Level level;
  // Room r covers tiles 3r + 1 and 3r + 2, and walls stand on multiples of 3. The extra tile
  // closes the far side: 8 rooms give 25 tiles, with the last wall at 24.
  const int n = rooms * 3 + 1;
  level.size = n;
  level.wall.assign(static_cast<size_t>(n * n), 0);
  auto wallAt = [&](int x, int z) -> std::uint8_t& { return level.wall[static_cast<size_t>(z * n + x)]; };
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) wallAt(x, z) = (x % 3 == 0 || z % 3 == 0) ? 1 : 0;
  }
  // Carve a spanning tree of the rooms: each passage opens two wall tiles.
  Random rng{seed | 1u};
  std::vector<std::uint8_t> seen(static_cast<size_t>(rooms * rooms), 0);
  // An explicit stack of rooms does the depth-first walk, so a large maze cannot exhaust the call
  // stack.
  std::vector<std::pair<int, int>> stack{{0, 0}};
  seen[0] = 1;
  while (!stack.empty()) {
    const auto [rx, rz] = stack.back();
    std::pair<int, int> options[4];
    int count = 0;
    const int dx[4] = {1, -1, 0, 0}, dz[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      const int nx = rx + dx[k], nz = rz + dz[k];
      // Skipping rooms already seen is what keeps the passages a tree: no loops, and one route
      // between two rooms.
      if (nx < 0 || nz < 0 || nx >= rooms || nz >= rooms || seen[static_cast<size_t>(nz * rooms + nx)]) continue;
      options[count++] = {nx, nz};
    }
    // A dead end: step back to the previous room, which may still have unseen neighbours. The walk
    // ends once the first room has been popped, with all rooms reached.
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const auto [nx, nz] = options[rng.next() % static_cast<std::uint32_t>(count)];
    seen[static_cast<size_t>(nz * rooms + nx)] = 1;
    if (nx != rx) {
      // The shared wall lies at the larger room index times 3. Going between rooms 1 and 2 along x
      // opens the two tiles at x = 6, the full width of the corridor.
      const int x = std::max(nx, rx) * 3;
      wallAt(x, rz * 3 + 1) = 0;
      wallAt(x, rz * 3 + 2) = 0;
    } else {
      const int z = std::max(nz, rz) * 3;
      wallAt(rx * 3 + 1, z) = 0;
      wallAt(rx * 3 + 2, z) = 0;
    }
    stack.push_back({nx, nz});
  }

  const float half = static_cast<float>(n) * 0.5f;
  level.centre = {half, 0, half};
  std::vector<kv::Vec3> open;
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const kv::Vec3 c{static_cast<float>(x) + 0.5f, 0, static_cast<float>(z) + 0.5f};
      // Floor stones differ a little from each other, as laid by hand.
      const float shade = 0.32f + 0.05f * rng.unit() + ((x + z) % 2 == 0 ? 0.025f : 0.0f);
      // Floor goes under walls as well, so floors equals size * size. Centred at -0.1 and 0.2
      // thick, its top lies at y = 0.
      level.fixed.push_back(
          {kv::Mesh::Box, {c.x, -0.1f, c.z}, {1.0f, 0.2f, 1.0f}, stone(shade * 0.96f, shade * 0.98f, shade * 1.06f, 0.1f)});
      ++level.floors;
      if (wallAt(x, z)) {
        const float w = 0.6f + 0.05f * rng.unit();
        level.fixed.push_back({kv::Mesh::Box,
                               {c.x, kWallHeight * 0.5f, c.z},
                               {1.0f, kWallHeight, 1.0f},
                               stone(w * 0.82f, w * 0.86f, w * 1.08f, 0.2f)});
        ++level.walls;
      } else {
        open.push_back(c);
      }
    }
  }
  // Tiles are scanned row by row from the corner, so the first open one is tile (1, 1), centred at
  // (1.5, 0, 1.5).
  level.start = open.front();
  // Hazards and coins on open tiles away from the start.
  for (size_t i = open.size() - 1; i > 1; --i) std::swap(open[i], open[1 + rng.next() % static_cast<std::uint32_t>(i)]);
  // Index 0 is the start, which the shuffle leaves in place. The loops below share this counter,
  // so no two of them use the same tile.
  size_t next = 1;
  // Stops early when the open tiles run out, so level.hazards can be lower than the number asked
  // for.
  for (int i = 0; i < hazards && next < open.size(); ++i, ++next) {
    const kv::Vec3 c = open[next];
    // Every third hazard is a blade on a post, which adds two moving pieces but counts as one
    // hazard; the others are spikes.
    if (i % 3 == 0) {
      level.moving.push_back({kv::Mesh::Blade,
                              {c.x, 0.35f, c.z},
                              {0.95f, 1.0f, 0.95f},
                              {{0.75f, 0.78f, 0.82f, 1}, {0, 0, 0, 1}, 0.85f},
                              240,
                              0,
                              rng.unit() * 6});
      level.moving.push_back(
          {kv::Mesh::Cylinder, {c.x, 0.15f, c.z}, {0.12f, 0.15f, 0.12f}, {{0.3f, 0.3f, 0.33f, 1}, {0, 0, 0, 1}, 0.4f}});
    } else {
      level.moving.push_back({kv::Mesh::Spike,
                              {c.x, 0.2f, c.z},
                              {0.85f, 0.45f, 0.85f},
                              {{0.62f, 0.64f, 0.68f, 1}, {0, 0, 0, 1}, 0.75f},
                              0,
                              0.16f,
                              rng.unit() * 6});
    }
    ++level.hazards;
  }
  for (int i = 0; i < coins && next < open.size(); ++i, ++next) {
    const kv::Vec3 c = open[next];
    // Spins at 120 degrees a second, one turn in 3 seconds, with a random phase so that the coins
    // do not move in step.
    level.moving.push_back({kv::Mesh::Coin,
                            {c.x, 0.5f, c.z},
                            {0.5f, 0.5f, 0.5f},
                            {{1.0f, 0.8f, 0.3f, 1}, {0.42f, 0.34f, 0.1f, 1}, 0.85f},
                            120,
                            0.06f,
                            rng.unit() * 6});
    ++level.coins;
  }
  // The way out and a light pickup.
  if (next < open.size()) {
    const kv::Vec3 c = open[next++];
    level.moving.push_back({kv::Mesh::Torus,
                            {c.x, 0.55f, c.z},
                            {0.8f, 0.8f, 0.8f},
                            {{0.3f, 1.0f, 0.55f, 1}, {0.2f, 0.75f, 0.35f, 1}, 0.6f},
                            60,
                            0.05f,
                            0});
  }
  if (next < open.size()) {
    const kv::Vec3 c = open[next++];
    level.moving.push_back({kv::Mesh::Sphere,
                            {c.x, 0.5f, c.z},
                            {0.3f, 0.3f, 0.3f},
                            {{1.0f, 0.95f, 0.6f, 1}, {0.9f, 0.8f, 0.4f, 1}, 0.5f},
                            0,
                            0.08f,
                            0});
  }
  return level;
}

void commitFixed(const Level& level, engine::render::StaticGeometry& geometry) {
  // Clearing first lets a second call replace the level instead of adding to it. The commit comes
  // after the last piece.
  geometry.clear();
  for (const Piece& p : level.fixed) {
    geometry.add(p.mesh, engine::render::Mat4::pose(p.position, {}, p.scale), p.material);
  }
  geometry.commit();
}

void submitMoving(const Level& level, float time, engine::render::Renderer& renderer) {
  for (const Piece& p : level.moving) {
    kv::Vec3 at = p.position;
    // Swings by bob either way around the stored height: a spike at 0.2 with a bob of 0.16 moves
    // between 0.04 and 0.36.
    if (p.bob > 0) at.y += p.bob * std::sin(time * 2.2f + p.phase);
    // The phase serves as radians in the sine above, so 57.3 turns it into degrees to match spin.
    const kv::Quat spin = kv::Quat::angleAxis(p.spin * time + p.phase * 57.3f, kv::kUp);
    renderer.submit(p.mesh, at, spin, p.scale, p.material);
  }
}

void submitHero(kv::Vec3 at, float time, engine::render::Renderer& renderer) {
  // The factor scales both the body's height above the floor and its vertical size, so it
  // stretches up from the floor and not about its middle.
  const float breathe = 1.0f + 0.02f * std::sin(time * 3.0f);
  const kv::Material body{{1.0f, 0.62f, 0.3f, 1}, {0.22f, 0.1f, 0.03f, 1}, 0.45f};
  renderer.submit(kv::Mesh::Capsule, {at.x, 0.42f * breathe, at.z}, {}, {0.5f, 0.42f * breathe, 0.5f}, body);
  const kv::Material eyes{{0.95f, 0.95f, 1.0f, 1}, {0.3f, 0.3f, 0.32f, 1}, 0.9f};
  const kv::Material pupils{{0.05f, 0.05f, 0.07f, 1}, {0, 0, 0, 1}, 0.9f};
  for (float side : {-1.0f, 1.0f}) {
    renderer.submit(kv::Mesh::Sphere, {at.x + side * 0.1f, 0.62f, at.z + 0.2f}, {}, {0.14f, 0.16f, 0.1f}, eyes);
    // Pupils sit 0.05 further along z than the eyes, so they show in front of them.
    renderer.submit(kv::Mesh::Sphere, {at.x + side * 0.1f, 0.62f, at.z + 0.25f}, {}, {0.07f, 0.09f, 0.04f}, pupils);
  }
  // The glow that lets the player see a few steps around.
  const float flicker = 1.0f + 0.04f * std::sin(time * 7.3f) + 0.03f * std::sin(time * 12.1f);
  // The two sines keep flicker between 0.93 and 1.07, so 2.2 varies from about 2.05 to 2.35. Their
  // different rates keep the pulse from looking regular.
  renderer.addLight({{at.x, 1.5f, at.z - 0.7f}, {1.0f, 0.72f, 0.45f, 1}, 2.2f * flicker, 4.0f});
}

// Camera and target both move with the hero by fixed offsets, so the viewing angle stays the same
// wherever the hero stands. The hero's own height is ignored.
FrameSetup darkSetup(kv::Vec3 hero, float time) {
  FrameSetup s;
  s.camera.position = {hero.x, 7.2f, hero.z - 4.2f};
  s.camera.rotation = kv::Quat::lookRotation(kv::Vec3{hero.x, 0.2f, hero.z + 0.8f} - s.camera.position);
  s.camera.fovDegrees = 50;
  s.time = time;
  s.fog.start = 6;
  s.fog.end = 13;
  s.ambient = {0.03f, 0.034f, 0.05f, 1};
  return s;
}

FrameSetup litSetup(const Level& level, float time) {
  FrameSetup s;
  const float size = static_cast<float>(level.size);
  // Height and setback grow with the level so that it fills the view alike at any size: 25 tiles
  // put the camera 26.25 up and 10.5 back.
  s.camera.position = {level.centre.x, size * 1.05f, level.centre.z - size * 0.42f};
  s.camera.rotation = kv::Quat::lookRotation(level.centre - s.camera.position);
  s.camera.fovDegrees = 50;
  // The far plane has to grow too, or the far side of a large level would be clipped.
  s.camera.farPlane = size * 4;
  s.levelLight.enabled = true;
  s.ambient = {0.06f, 0.06f, 0.08f, 1};
  s.fog.enabled = false;
  s.clearColour = {0.02f, 0.025f, 0.04f, 1};
  s.time = time;
  s.vignette = 0.25f;
  return s;
}

}  // namespace demo
