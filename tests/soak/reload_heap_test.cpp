// Every exit from play reloads scene 0. A phone session of a few hundred levels reloads it as
// many times, so whatever a reload allocates must be handed back by the next one: the heap in
// use after the last of many reloads is the heap after the first.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/session/game_session.h"
#include "content/scene/scene0.h"
#include "tests/soak/heap_count.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUp = 50;
constexpr int kReloads = 500;
// Room for a container that grew to its high-water mark late (a log line, a hash bucket);
// a leak of one object per reload on the shipped levels is hundreds of kilobytes.
constexpr std::int64_t kSlackBytes = 16 * 1024;

struct LevelFolderScope {
  explicit LevelFolderScope(const std::string& folder) : previous(content::levelFolder()) { content::setLevelFolder(folder); }
  ~LevelFolderScope() { content::setLevelFolder(previous); }
  std::string previous;
};

void reload(session::GameSession& game) {
  const int before = game.engine().sceneLoads();
  game.engine().requestLoad(0);
  game.frame(kDt);
  ASSERT_EQ(game.engine().sceneLoads(), before + 1);
  // The log book keeps every line of the run for the scenario runner's `expect log` (each
  // load adds two); what is measured is what the scene itself holds.
  game.log().clear();
}

TEST(ReloadHeap, ManyReloadsHoldNoMoreThanTheFirst) {
  // The first levels only: the same objects, components and behaviours per level as the full
  // set, at a fraction of the time a reload of all fifty takes under the sanitizers.
  const std::filesystem::path shipped = content::levelFolder();
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("karvelo-reload-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : {"level_00.txt", "level_01.txt", "level_02.txt"})
    std::filesystem::copy_file(shipped / name, folder / name);
  const LevelFolderScope levels(folder.string());

  session::GameSession game(session::Options{});
  game.start(kDt);
  // Warm-up: pools, caches and containers reach their working size on the first loads (the
  // physics' per-slot tables last, as objects settle into their slots).
  for (int i = 0; i < kWarmUp; ++i) reload(game);
  const std::int64_t first = soak::heapBytesInUse();
  for (int i = 0; i < kReloads; ++i) {
    reload(game);
    if (HasFatalFailure()) return;
  }
  const std::int64_t last = soak::heapBytesInUse();
  EXPECT_LE(last - first, kSlackBytes) << "heap after the first reload " << first << " bytes, after " << kReloads
                                       << " more " << last << " bytes";
  std::filesystem::remove_all(folder);
}

}  // namespace
