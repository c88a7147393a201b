// soak_run [--seconds S] [--game N] [--levels DIR]
// The bot plays the levels round and round, N levels to a game (the first from the menu, the
// others continued), the level after the last one being the first again, until S seconds of
// game time have been played; the game under way is played out. The first game is the
// warm-up. Printed: at every level's start the live objects, running sequences and tweens,
// the sound pool and the heap; the heap in use after the warm-up and at the end (both with
// no game alive); the pool's peak. Exits 1 when the heap grew more than 5% plus 512 KiB over
// the warm-up, when the pool grew beyond its warm-up peak, or when a level started with more
// objects, sequences or tweens alive than at its last start entered the same way; 2 on a
// wrong command line.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/bot/game_probe.h"
#include "app/bot/level_run.h"
#include "content/level_format/level_files.h"
#include "content/scene/scene0.h"
#include "engine/core/engine.h"
#include "tests/soak/heap_count.h"
#include "platform/std_compat.h"

namespace {

constexpr double kHeapGrowth = 0.05;
constexpr std::int64_t kHeapSlack = 512 * 1024;

struct Census {
  std::size_t objects = 0;
  std::size_t sequences = 0;
  std::size_t tweens = 0;
  bool operator<=(const Census& o) const { return objects <= o.objects && sequences <= o.sequences && tweens <= o.tweens; }
};

Census takeCensus() {
  Census c;
  if (engine::Engine* e = engine::Engine::current()) {
    c.objects = e->world().liveObjectCount();
    c.sequences = e->sequences().runningCount();
    c.tweens = e->tweens().liveCount();
  }
  return c;
}

// The players in the running game's sound pool, through the class's own reference to it.
std::size_t soundPoolSize() {
  const kv::ClassInfo* cls = kv::findClass("SoundFXpooler");
  const kv::StaticInfo* current = cls ? cls->staticField("current") : nullptr;
  if (!current) return 0;
  const kv::FieldValue v = current->get();
  const auto* owner = std::get_if<kv::Object>(&v);
  if (!owner) return 0;
  return bot::objectListField(bot::behaviourOn(*owner, "SoundFXpooler"), "pooledObjects").size();
}

double kib(std::int64_t bytes) { return static_cast<double>(bytes) / 1024.0; }

int usage() {
  std::cerr << "usage: soak_run [--seconds S] [--game N] [--levels DIR]\n"
               "  --seconds S   game seconds to play (default 3600)\n"
               "  --game N      levels to a game, continued one from the other (default 5)\n"
               "  --levels DIR  the level files (default: " << content::levelFolder() << ")\n";
  return 2;
}

template <class T>
bool parse(std::string_view text, T& out) {
  const auto [end, error] = kv::fromChars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3600;
  int perGame = 5;
  std::string folder = content::levelFolder();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seconds" && hasValue) {
      if (!parse(std::string_view(argv[++i]), seconds) || !(seconds > 0)) return usage();
    } else if (arg == "--game" && hasValue) {
      if (!parse(std::string_view(argv[++i]), perGame) || perGame < 1) return usage();
    } else if (arg == "--levels" && hasValue) {
      folder = argv[++i];
    } else {
      return usage();
    }
  }

  content::setLevelFolder(folder);
  const content::LevelDirectory directory = content::loadLevelDirectory(folder);
  std::vector<const content::LevelData*> levels;
  for (const auto& entry : directory.levels) {
    if (const auto* level = std::get_if<content::LevelData>(&entry)) levels.push_back(level);
  }
  if (levels.empty()) {
    std::cerr << "soak_run: no level to play in " << folder << "\n";
    return 2;
  }

  const auto wallStart = std::chrono::steady_clock::now();
  bool ok = true;
  double played = 0;
  std::size_t next = 0;
  int games = 0;
  std::size_t levelsPlayed = 0;
  std::size_t poolPeak = 0;        // over the whole run
  std::size_t warmUpPoolPeak = 0;  // over the first game
  std::size_t poolHigh = 0;        // the highest said so far beyond the warm-up peak
  std::size_t poolEnd = 0;
  std::int64_t warmUpHeap = 0;
  std::int64_t warmUpMalloc = 0;
  std::map<std::pair<int, bot::Entry>, Census> lastStart;

  std::cout << "game level entered   objects sequences tweens pool  heap KiB\n";
  int currentLevel = -1;
  bot::RunSettings settings;
  settings.afterFrame = [&](const bot::LevelFrame& frame) {
    const std::size_t pool = soundPoolSize();
    poolPeak = std::max(poolPeak, pool);
    poolEnd = pool;
    if (games == 0) {
      warmUpPoolPeak = std::max(warmUpPoolPeak, pool);
    } else if (pool > std::max(warmUpPoolPeak, poolHigh)) {
      std::cout << "level " << frame.level << ": the sound pool grew to " << pool << " beyond its warm-up peak of "
                << warmUpPoolPeak << "\n";
      poolHigh = pool;  // said once per new high
      ok = false;
    }
    if (frame.level == currentLevel) return;
    currentLevel = frame.level;
    const Census now = takeCensus();
    const auto key = std::make_pair(frame.level, frame.entry);
    std::cout << std::setw(4) << games << std::setw(6) << frame.level << " "
              << (frame.entry == bot::Entry::FromMenu ? "menu     " : "continue ") << std::setw(9) << now.objects
              << std::setw(10) << now.sequences << std::setw(7) << now.tweens << std::setw(5) << pool << std::setw(10)
              << static_cast<std::int64_t>(kib(soak::heapBytesInUse())) << "\n";
    if (auto seen = lastStart.find(key); seen != lastStart.end() && !(now <= seen->second)) {
      std::cout << "level " << frame.level << " started with more alive than at its last start (" << seen->second.objects
                << " objects, " << seen->second.sequences << " sequences, " << seen->second.tweens << " tweens)\n";
      ok = false;
    }
    lastStart[key] = now;
  };

  while (played < seconds) {
    std::vector<const content::LevelData*> game;
    for (int n = 0; n < perGame; ++n) {
      game.push_back(levels[next]);
      next = (next + 1) % levels.size();
      // a game continues only to the following level number
      if (next == 0 || levels[next]->number != game.back()->number + 1) break;
    }
    currentLevel = -1;
    for (const bot::LevelResult& r : bot::playLevels(game, settings)) {
      played += r.playSeconds;
      ++levelsPlayed;
      if (r.outcome != bot::Outcome::Won) {
        std::cout << "level " << r.level << ": " << bot::outcomeName(r.outcome) << " " << r.detail << "\n";
      }
    }
    if (games == 0) {
      warmUpHeap = soak::heapBytesInUse();
      warmUpMalloc = soak::mallocBytesInUse();
    }
    ++games;
  }

  const std::int64_t endHeap = soak::heapBytesInUse();
  const std::int64_t endMalloc = soak::mallocBytesInUse();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  auto tooMuch = [](std::int64_t start, std::int64_t end) {
    return static_cast<double>(end) > static_cast<double>(start) * (1 + kHeapGrowth) + static_cast<double>(kHeapSlack);
  };
  std::cout << std::fixed << std::setprecision(1) << "played " << played << " s of game time, " << levelsPlayed
            << " levels in " << games << " games, " << wall << " s wall\n"
            << "heap (operator new) after warm-up " << kib(warmUpHeap) << " KiB, at the end " << kib(endHeap) << " KiB\n";
  if (tooMuch(warmUpHeap, endHeap)) {
    std::cout << "the heap grew more than 5% + 512 KiB\n";
    ok = false;
  }
  if (warmUpMalloc > 0) {
    std::cout << "heap (malloc) after warm-up " << kib(warmUpMalloc) << " KiB, at the end " << kib(endMalloc) << " KiB\n";
    if (tooMuch(warmUpMalloc, endMalloc)) {
      std::cout << "malloc's heap grew more than 5% + 512 KiB\n";
      ok = false;
    }
  }
  std::cout << "sound pool: peak " << poolPeak << ", warm-up peak " << warmUpPoolPeak << ", at the end " << poolEnd << "\n"
            << (ok ? "soak passed" : "soak FAILED") << "\n";
  return ok ? 0 : 1;
}
