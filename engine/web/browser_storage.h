// Folders of the game's in-memory file system kept in the browser's IndexedDB: read back
// before the game starts, and copied there whole when asked. One copy is one IndexedDB
// transaction over every file of the folder, taken at the moment of the call: it lands whole
// or not at all, so a tab killed while it is under way leaves the previous copy intact.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine::web {

class BrowserStorage {
 public:
  enum class State { Loading, Ready, Unavailable, Failing };
  enum class Durability { Strict, Relaxed };  // strict: on disk before it counts as done

  // Creates the folders and fills them from IndexedDB, then calls `done` (once, later, from
  // the browser's event loop). Without IndexedDB (private browsing, blocked storage) the
  // folders stay empty and the state says Unavailable.
  static void load(const std::vector<std::string>& folders, std::function<void(State)> done);

  // A copy of the folder as it is now. Does nothing when storage is unavailable.
  static void copy(const std::string& folder, Durability durability);

  // Ready, Unavailable, or Failing once the last copy was refused (quota, a browser error);
  // Ready again when a later copy lands.
  static State state();
  static int copiesInFlight();
  static int copiesLanded();
};

}  // namespace engine::web
