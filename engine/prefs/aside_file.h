// Keeping an unreadable save file for later inspection instead of deleting it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Renames `file` to "<file>.corrupt-<ticks>" (ticks: the current time in 100 ns units, raised
// until the name is unused, so an earlier aside file is never replaced). SQLite's "-wal" and
// "-shm" companions go along under the same name, so a stale log can never be replayed into the
// fresh file that takes the old name. Returns the new name, or null with `error` filled.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine
