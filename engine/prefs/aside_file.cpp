/*
 * Sets a file aside by picking an unused name, renaming the main file first and then its
 * companions. Only a failed rename of the main file is reported, and at that point the companions
 * have not been touched.
 */
#include "engine/prefs/aside_file.h"

#include <chrono>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Links are not followed, so a dangling link still occupies a name, as does a path whose status
// cannot be read.
bool taken(const std::filesystem::path& name) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::path candidate = name;
    candidate += suffix;
    if (std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found) return true;
  }
  return false;
}

}  // namespace

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error) {
  std::int64_t ticks = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path aside;
  do {
    aside = file;
    // The suffix is built before the increment: if 100 is taken, the next pass tries 101.
    aside += ".corrupt-" + std::to_string(ticks++);
  } while (taken(aside));

  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path from = file, to = aside;
    from += suffix;
    to += suffix;
    // A companion that does not exist is normal and skipped.
    if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) continue;
    std::filesystem::rename(from, to, ec);
    if (ec) {
      // A companion left behind would be read into the fresh file; removing it is the safe side.
      std::filesystem::remove(from, ec);
    }
  }
  return aside;
}

}  // namespace engine
