// The whole game headless, timed where a player waits for it:
//   - a start (GameSession::start: scene 0 built, its first frame) and a reload of scene 0
//     (the frame that performs kv::loadScene(0)), with all shipped levels and, as the floor,
//     with the tutorial level alone;
//   - a steady play frame on the largest level with the character walking (its walls and
//     hazards untagged, so they block instead of ending the run), against the floor of the
//     same game idle in its menu; with the heap allocations per play frame.
// Prints a block for a person, and with --results one "result NAME VALUE" line per figure
// for bench/run.
//   bench_game [--frames N] [--results]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/session/game_session.h"
#include "bench/common/allocation_count.h"
#include "content/level_format/level_files.h"
#include "content/scene/scene0.h"
#include "engine/core/world.h"
#include "menu/UIManager.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "play/GameManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
  double median = 0, p99 = 0;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

// The save in memory: the figures are the game's, not the disk's.
session::Options inMemory() { return session::Options{}; }

// A start and a reload of scene 0, each timed `count` times on the levels in `folder`.
struct LoadTimes {
  Spread start, reload;
};

LoadTimes timeLoads(const std::string& folder, int count) {
  content::setLevelFolder(folder);
  std::vector<double> starts, reloads;
  session::GameSession game(inMemory());
  game.scripted()->online = false;
  for (int i = 0; i < count; ++i) {
    const auto t0 = Clock::now();
    game.start(kDt);
    starts.push_back(ms(Clock::now() - t0));
    game.frame(kDt);
    kv::loadScene(0);
    const auto t1 = Clock::now();
    game.frame(kDt);
    reloads.push_back(ms(Clock::now() - t1));
    game.quit();
  }
  return {spread(starts), spread(reloads)};
}

// The level with the most cells, and how many levels there are.
struct Largest {
  int number = -1, columns = 0, rows = 0, entities = 0, levels = 0;
};

Largest largestLevel(const std::string& folder) {
  Largest best;
  const content::LevelDirectory dir = content::loadLevelDirectory(folder);
  best.levels = static_cast<int>(dir.levels.size());
  for (const content::LevelParse& parse : dir.levels) {
    const auto* level = std::get_if<content::LevelData>(&parse);
    if (!level) continue;
    if (level->grid.columns * level->grid.rows > best.columns * best.rows) {
      best = {level->number, level->grid.columns, level->grid.rows, static_cast<int>(level->entities.size()), best.levels};
    }
  }
  return best;
}

// The level's walls, hazards and goal keep their colliders but lose the tags the contact rules
// act on: the character bumps and slides along them for as long as the bench walks, instead
// of dying or winning in the first seconds.
void harmless(kv::Object o) {
  static constexpr std::string_view kActing[] = {"wall", "spike", "spiky", "TNT", "tnt", "rb", "rb1", "Bakara", "win"};
  for (std::string_view tag : kActing)
    if (o.compareTag(tag)) o.setTag("Untagged");
  for (int i = 0, n = o.childCount(); i < n; ++i) harmless(o.child(i));
}

struct FrameTimes {
  Spread menu, play;
  double allocationsPerPlayFrame = 0;
  double allocationsPerMenuFrame = 0;
  float walked = 0;  // the length of the character's path while timed
};

FrameTimes timeFrames(const std::string& folder, int level, int frames) {
  content::setLevelFolder(folder);
  // Online, as a phone mostly is: offline the ad service is asked again, and a line logged,
  // in every frame.
  session::GameSession game(inMemory());
  float stickX = 0, stickY = 0;
  std::vector<kv::Joystick> sticks;  // found once: looking them up every frame would allocate
  game.setBeforeFrame([&] {
    for (const kv::Joystick& j : sticks) j.setValues(stickX, stickY);
  });
  game.start(kDt);
  for (kv::ObjectId id : game.engine().world().objectsWith(kv::ComponentKind::Joystick)) sticks.emplace_back(kv::Object(id));
  FrameTimes out;
  kv::Object walker;
  kv::Vec3 last;
  auto timeSome = [&](int n, bool walking) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (walker) {
        const kv::Vec3 now = walker.position();
        out.walked += std::hypot(now.x - last.x, now.z - last.z);
        last = now;
      }
      if (walking) {
        // round and round, a new heading every frame: the mover slides along whatever it meets
        const float a = static_cast<float>(i) * 0.02f;
        stickX = std::cos(a);
        stickY = std::sin(a);
      }
      const auto t0 = Clock::now();
      game.frame(kDt);
      times.push_back(ms(Clock::now() - t0));
    }
    return spread(times);
  };
  for (int i = 0; i < 120; ++i) game.frame(kDt);
  long long before = allocationCount();
  out.menu = timeSome(frames, false);
  out.allocationsPerMenuFrame = static_cast<double>(allocationCount() - before) / frames;

  UIManager* menu = UIManager::instance.get();
  const kv::ClassInfo* menuClass = kv::findClass("UIManager");
  if (!menu || !menuClass || !menuClass->operation("PlayLevel")) {
    std::fprintf(stderr, "bench_game: no UIManager.PlayLevel to enter play with\n");
    std::exit(1);
  }
  menuClass->operation("PlayLevel")->call(*menu, kv::FieldValue{static_cast<std::int64_t>(level)});
  game.frame(kDt);
  GameManager* record = GameManager::instance.get();
  if (!record || !record->player) {
    std::fprintf(stderr, "bench_game: play mode has no character on level %d\n", level);
    std::exit(1);
  }
  harmless(record->levels.child(level));
  for (int i = 0; i < 180; ++i) game.frame(kDt);  // set-up sequences done, every buffer at its size
  timeSome(120, true);
  walker = record->player;
  last = walker.position();
  before = allocationCount();
  out.play = timeSome(frames, true);
  out.allocationsPerPlayFrame = static_cast<double>(allocationCount() - before) / frames;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1200;
  bool results = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::max(60, std::atoi(argv[++i]));
    else if (a == "--results") results = true;
    else {
      std::fprintf(stderr, "usage: bench_game [--frames N] [--results]\n");
      return 2;
    }
  }
  const std::string shipped = content::levelFolder();
  const Largest largest = largestLevel(shipped);
  if (largest.number < 0) {
    std::fprintf(stderr, "bench_game: no level in %s\n", shipped.c_str());
    return 1;
  }
  // the floor of the loads: scene 0 with the tutorial level alone
  const fs::path tutorialOnly = fs::temp_directory_path() / ("karvelo-bench-game-" + std::to_string(::getpid()));
  fs::create_directories(tutorialOnly);
  fs::copy_file(fs::path(shipped) / "level_00.txt", tutorialOnly / "level_00.txt", fs::copy_options::overwrite_existing);

  const LoadTimes all = timeLoads(shipped, 7);
  const LoadTimes one = timeLoads(tutorialOnly.string(), 7);
  const FrameTimes play = timeFrames(shipped, largest.number, frames);
  fs::remove_all(tutorialOnly);

  std::printf("game: %d levels; the largest is level %d, %dx%d cells, %d objects\n", largest.levels, largest.number,
              largest.columns, largest.rows, largest.entities);
  std::printf("  start (scene 0 and its first frame)  median %7.2f ms  p99 %7.2f ms   tutorial level alone %7.2f ms\n",
              all.start.median, all.start.p99, one.start.median);
  std::printf("  reload of scene 0                    median %7.2f ms  p99 %7.2f ms   tutorial level alone %7.2f ms\n",
              all.reload.median, all.reload.p99, one.reload.median);
  std::printf("  play frame, level %d, walking        median %7.3f ms  p99 %7.3f ms   allocations/frame %.2f, walked %.1f\n",
              largest.number, play.play.median, play.play.p99, play.allocationsPerPlayFrame, static_cast<double>(play.walked));
  std::printf("  menu frame (idle)                    median %7.3f ms  p99 %7.3f ms   allocations/frame %.2f\n", play.menu.median,
              play.menu.p99, play.allocationsPerMenuFrame);
  if (results) {
    std::printf("result largest_level %d\n", largest.number);
    std::printf("result levels %d\n", largest.levels);
    std::printf("result start_ms %.3f\n", all.start.median);
    std::printf("result start_floor_ms %.3f\n", one.start.median);
    std::printf("result reload_ms %.3f\n", all.reload.median);
    std::printf("result reload_floor_ms %.3f\n", one.reload.median);
    std::printf("result play_frame_ms %.4f\n", play.play.median);
    std::printf("result play_frame_p99_ms %.4f\n", play.play.p99);
    std::printf("result menu_frame_ms %.4f\n", play.menu.median);
    std::printf("result play_allocations %.3f\n", play.allocationsPerPlayFrame);
  }
  return 0;
}
