// storeInt latency of the durable SQLite store against the in-memory store, in one run, and the
// time a start spends opening a save the size of a player's.
//   bench_prefs [folder] [count]
// The SQLite file goes in a fresh folder under `folder` (default: the system temp folder), which
// should sit on the disk the game would use: a tmpfs would hide the fsync this measures.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace {

struct Figures {
  double median, p99, max;
};

template <class Store>
Figures timeStoreInt(Store& store, int count) {
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(count));
  const char* keys[] = {"Coin", "CollectedCoins", "StarsCollected", "levelSelector"};
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    store.storeInt(keys[i % 4], i);
    const auto end = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

// Opens of a save holding as many keys as a player's after some play (levels' stars, skins,
// upgrades, the wallet, the volumes), each up to its first read: what a start waits for.
Figures timeOpen(const std::filesystem::path& file, int count) {
  {
    engine::SqlitePrefsStore seed(file, {});
    seed.storeInt("Coin", 1234);
    seed.storeFloat("music", 0.5f);
    seed.storeText("LastTimeClicked", "639158040000000000");
    for (int i = 1; i <= 30; ++i) seed.storeInt("Level" + std::to_string(i) + "Stars", i % 4);
    for (int i = 1; i <= 6; ++i) seed.storeInt("Is" + std::to_string(i) + "SkinSold", i);
  }
  std::vector<double> us;
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto store = std::make_unique<engine::SqlitePrefsStore>(file, engine::PrefsLog{});
    const bool read = store->loadInt("Coin") == 1234;
    const auto end = std::chrono::steady_clock::now();
    if (read) us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

void row(const char* name, int count, const Figures& f) {
  std::printf("%-24s %8d %12.2f %12.2f %12.2f\n", name, count, f.median, f.p99, f.max);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path base = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  const int count = argc > 2 ? std::max(100, std::atoi(argv[2])) : 3000;
  std::string folder = (base / "karvelo-bench-prefs-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::fprintf(stderr, "bench_prefs: cannot make a folder under %s\n", base.string().c_str());
    return 1;
  }

  Figures durable{}, memory{};
  bool inMemoryOnly = false;
  {
    engine::SqlitePrefsStore sqlite(std::filesystem::path(folder) / "prefs.sqlite", [](std::string_view line) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    inMemoryOnly = sqlite.inMemoryOnly();
    timeStoreInt(sqlite, 50);  // warm-up: the file, its log and the page cache
    durable = timeStoreInt(sqlite, count);
  }
  const Figures open = timeOpen(std::filesystem::path(folder) / "open.sqlite", 200);
  engine::MemoryPrefsStore mem;
  timeStoreInt(mem, 1000);
  memory = timeStoreInt(mem, count * 10);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);

  std::printf("storeInt latency in microseconds (file in %s)\n", base.string().c_str());
  std::printf("%-24s %8s %12s %12s %12s\n", "store", "calls", "median", "p99", "max");
  row(inMemoryOnly ? "sqlite (FELL BACK!)" : "sqlite, synchronous=FULL", count, durable);
  row("memory", count * 10, memory);
  std::printf("open of a save with 39 keys: median %.0f us, p99 %.0f us, max %.0f us\n", open.median, open.p99, open.max);
  const bool met = !inMemoryOnly && durable.median <= 1000.0;
  std::printf("durable median target 1000 us: %s\n", met ? "met" : "MISSED");
  return met ? 0 : 1;
}
