// A level's worth of physics per frame: a 40 x 40-cell maze of box walls, 300 hazards and coins
// moved every frame, one player walking it (walk move + gravity move, as the game does) and a
// camera ray; then the same with a rigid body spun by torque, which brings in Bullet's dynamics.
// Reports microseconds per frame and heap allocations per steady-state frame: every global
// operator new, and every block Bullet allocates for itself.
//
//   bench_physics [frames]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/world.h"

namespace {

std::atomic<long> gNews{0};
// Kept apart from gNews: Bullet's blocks come straight from malloc, so no allocation is counted
// twice.
std::atomic<long> gBulletAllocs{0};

void* bulletAlloc(std::size_t size) {
  gBulletAllocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void bulletFree(void* p) { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20 bytes
  // at alignment 32 take 32, and 33 take 64.
  if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Blocks from malloc and aligned_alloc are both released with free, so all the forms below can
// share it. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using engine::physics::CharacterId;
using engine::physics::ColliderId;
using engine::physics::Pose;
using engine::physics::Shape;
using engine::physics::World;
using kv::Quat;
using kv::Vec3;

constexpr int kCells = 40;
constexpr float kCell = 2.0f;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kHazards = 300;

// Deterministic, so every run measures the same level.
struct Lcg {
  std::uint32_t state = 12345;
  std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
  // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, and 24 bits fit
  // a float exactly.
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
};

// The grid is centred on the origin: cell 0 lies at (0 - 20 + 0.5) * 2 = -39 and cell 39 at 39.
Vec3 cellCentre(int x, int z) {
  return {(static_cast<float>(x) - kCells / 2 + 0.5f) * kCell, 0, (static_cast<float>(z) - kCells / 2 + 0.5f) * kCell};
}

struct Hazard {
  ColliderId id;
  Vec3 base;
  enum class Motion { Spin, Rise, Coin } motion;
  // Shifts the hazard's motion in time, so that hazards of one kind do not move in step.
  float phase;
};

struct Level {
  std::vector<Hazard> hazards;
  int walls = 0;
};

// Fills the world in a fixed order from a fixed seed, so two calls give the same walls and
// hazards. The random numbers are drawn as the loops run, so a change to the order or number of
// draws changes the level.
Level build(World& world) {
  Level level;
  Lcg rng;
  // Ids count up from 1. Floor, walls and hazards together need at most 1601, well below the
  // 100000 and 100001 given to the player and the rigid body.
  std::uint32_t user = 1;
  // One unit thick and centred at -0.5, so its top is at y = 0, where the walls stand.
  world.addCollider(user++, Shape::box({kCells * kCell, 1, kCells * kCell}), {{0, -0.5f, 0}, {}}, false, false);
  std::vector<std::pair<int, int>> open;
  for (int x = 0; x < kCells; ++x) {
    for (int z = 0; z < kCells; ++z) {
      const bool border = x == 0 || z == 0 || x == kCells - 1 || z == kCells - 1;
      // Cells 19 to 21 on both axes stay empty, which leaves room for the player at the origin and
      // the rigid body at z = 2.
      const bool start = std::abs(x - kCells / 2) <= 1 && std::abs(z - kCells / 2) <= 1;
      // The border is always wall, so the player cannot walk off the floor. A number is drawn only
      // for cells that are neither border nor start.
      if (border || (!start && rng.unit() < 0.28f)) {
        world.addCollider(user++, Shape::box({kCell, 3, kCell}), {cellCentre(x, z) + Vec3{0, 1.5f, 0}, {}}, false, false);
        ++level.walls;
      } else if (!start) {
        open.push_back({x, z});
      }
    }
  }
  // Stops early if the open cells run out, so the level may hold fewer hazards than kHazards.
  for (int i = 0; i < kHazards && !open.empty(); ++i) {
    const std::size_t pick = rng.next() % open.size();
    const auto [x, z] = open[pick];
    // The last open cell takes the place of the picked one, so no cell is used twice and removal
    // needs no shifting. The coordinates were copied out before this overwrite.
    open[pick] = open.back();
    open.pop_back();
    Hazard h;
    h.base = cellCentre(x, z);
    h.phase = rng.unit() * 6.28f;
    // By remainder of i / 6: 0 is a coin, 1, 3 and 5 spin, 2 and 4 rise. A full 300 gives 50
    // coins, 150 spinners and 100 spikes.
    h.motion = i % 6 == 0 ? Hazard::Motion::Coin : (i % 2 ? Hazard::Motion::Spin : Hazard::Motion::Rise);
    switch (h.motion) {
      case Hazard::Motion::Spin:
        h.base.y = 0.6f;
        h.id = world.addCollider(user++, Shape::box({1.6f, 0.2f, 0.2f}), {h.base, {}}, false, true);
        break;
      case Hazard::Motion::Rise: h.id = world.addCollider(user++, Shape::box({0.8f, 1, 0.8f}), {h.base, {}}, false, true); break;
      case Hazard::Motion::Coin:
        h.base.y = 1;
        h.id = world.addCollider(user++, Shape::box({0.6f, 0.6f, 0.1f}), {h.base, {}}, true, true);
        break;
    }
    level.hazards.push_back(h);
  }
  return level;
}

// Each pose is worked out from the base and the time, not from the previous pose, so rounding
// errors do not build up over a long run.
void moveHazards(World& world, const Level& level, float t) {
  for (const Hazard& h : level.hazards) {
    const float a = t + h.phase;
    switch (h.motion) {
      case Hazard::Motion::Spin: world.setPose(h.id, {h.base, Quat::angleAxis(a * 120.0f, kv::kUp)}); break;
      case Hazard::Motion::Rise:  // a spike sinking into the floor and rising, resting at the top
        // While the sine is positive the centre rests at 0.5, on the floor. At -1 it is at -2 +
        // 0.5 = -1.5, which puts the top of the one-unit box at -1, below the floor.
        world.setPose(h.id, {h.base + Vec3{0, std::min(0.0f, std::sin(a)) * 2.0f + 0.5f, 0}, {}});
        break;
      case Hazard::Motion::Coin: world.setPose(h.id, {h.base, Quat::angleAxis(a * 50.0f, kv::kUp)}); break;
    }
  }
}

// Takes a copy, as sorting must not disturb the caller's frame order. The vector must not be
// empty. The index is rounded down: for 6000 values the median is element 2999 and p99 element
// 5939.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// One level, played for `frames` frames after a warm-up; with or without the rigid body, whose
// dynamics step walks over every body in the world.
void run(int frames, bool withBody) {
  // Ten seconds of game time, in which buffers can grow to their working size before allocations
  // are counted.
  const int warmup = 600;
  // A new world for each run, so the second does not inherit contacts or grown buffers from the
  // first.
  World world;
  const Level level = build(world);
  const CharacterId player = world.addCharacter(100000, 0.5f, 2, {0, 1, 0}, {0, 0, 0});
  const auto wheel =
      withBody ? world.addRigidBody(100001, Shape::sphere(0.5f), 1, {{0, 0.5f, 2.0f}, {}}) : engine::physics::BodyId{};

  std::vector<double> stepMove, whole;
  // Reserved up front, because a vector growing inside the loop would go through the counted
  // operator new and be charged to the physics.
  stepMove.reserve(static_cast<std::size_t>(frames));
  whole.reserve(static_cast<std::size_t>(frames));
  long newsBefore = 0, bulletBefore = 0, contacts = 0, entries = 0;
  double stepOnly = 0;
  float verticalVel = 0, heading = 0;
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < warmup + frames; ++i) {
    // The counters are read before the first measured frame does any work. Their difference after
    // the loop leaves out building the level and the warm-up.
    if (i == warmup) {
      newsBefore = gNews.load();
      bulletBefore = gBulletAllocs.load();
    }
    // Time comes from the frame number, not the clock, so the motion is the same however fast the
    // machine is.
    const float t = static_cast<float>(i) * kDt;
    const auto t0 = Clock::now();
    moveHazards(world, level, t);  // the previous frame's tweens and spinning blades
    if (withBody) world.addTorque(wheel, {0, 1, 0});
    const auto t1 = Clock::now();
    const auto& events = world.step(kDt);
    const auto tStep = Clock::now();
    // These totals also include the warm-up frames, unlike the timings and allocation counts.
    // Using them also keeps the results of the step in play.
    contacts += static_cast<long>(events.solidContacts.size());
    entries += static_cast<long>(events.triggerEntries.size());
    // The player's frame: a walk that wanders, then gravity.
    heading += 0.7f * kDt + 0.02f * std::sin(t * 0.3f);
    // Sine and cosine of one angle form a unit vector, so the walk is 4 units a second in any
    // direction, about 0.067 a frame.
    const Vec3 walk{std::sin(heading) * 4 * kDt, 0, std::cos(heading) * 4 * kDt};
    world.move(player, walk, kDt);
    if (!world.character(player)->grounded) verticalVel -= 1;
    world.move(player, {0, verticalVel * 0.2f * kDt, 0}, kDt);
    const auto t2 = Clock::now();
    const Vec3 p = world.character(player)->position;
    (void)world.raycast(p + Vec3{0, 8, -6}, p + Vec3{0, 1, 0}, true, 100000);  // the camera
    const auto t3 = Clock::now();
    // Three overlapping spans are kept: t1 to tStep is the step alone, t1 to t2 adds both moves,
    // and t0 to t3 also takes in the hazard poses, the torque and the camera ray.
    if (i >= warmup) {
      stepOnly += std::chrono::duration<double, std::micro>(tStep - t1).count();
      stepMove.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      whole.push_back(std::chrono::duration<double, std::micro>(t3 - t0).count());
    }
  }
  // Read before the report, since percentile copies its vector and those copies would be counted
  // too.
  const long news = gNews.load() - newsBefore;
  const long bulletAllocs = gBulletAllocs.load() - bulletBefore;

  double sum = 0, sumWhole = 0;
  for (double v : stepMove) sum += v;
  for (double v : whole) sumWhole += v;
  const Vec3 p = world.character(player)->position;
  std::printf("level: %d walls, %zu moving hazards (1 in 6 a trigger coin), 1 character, %s\n", level.walls, level.hazards.size(),
              withBody ? "1 rigid body under torque" : "no rigid body");
  std::printf("  frames: %d measured after %d warm-up\n", frames, warmup);
  std::printf("  step + 2 moves: mean %.2f us, median %.2f us, p99 %.2f us (the step alone: mean %.2f us)\n", sum / frames,
              percentile(stepMove, 0.5), percentile(stepMove, 0.99), stepOnly / frames);
  std::printf("  whole frame (300 setPose + step + moves + camera ray): mean %.2f us, p99 %.2f us\n", sumWhole / frames,
              percentile(whole, 0.99));
  std::printf("  allocations per frame: operator new %.3f, Bullet %.3f (totals %ld, %ld)\n", static_cast<double>(news) / frames,
              static_cast<double>(bulletAllocs) / frames, news, bulletAllocs);
  std::printf("  contacts begun %ld, trigger entries %ld, player ended at (%.2f, %.2f, %.2f)\n", contacts, entries, p.x, p.y,
              p.z);
}

}  // namespace

int main(int argc, char** argv) {
  // At least one frame, since the means divide by the count and percentile needs a value. Text
  // that is not a number reads as 0 and so becomes 1.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6000;
  // Set before the first world exists, so that Bullet's blocks are counted from the start and each
  // is freed by the partner of the function that made it.
  btAlignedAllocSetCustom(bulletAlloc, bulletFree);
  run(frames, false);
  run(frames, true);
  return 0;
}
