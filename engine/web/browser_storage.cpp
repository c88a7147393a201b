/*
 * Mirrors folders of emscripten's in-memory file system to an IndexedDB store called "files", with
 * each file's full path as its key. A load creates the folders, waits for the page's read to
 * answer and writes the stored files in, after which karvelo_web_storage_loaded() passes the
 * outcome to the callback kept in `loaded`. A copy reads one folder at once and queues its writes
 * and deletions in a transaction that finishes later. Both sides share Module.karveloStorage, so a
 * copy made before load(), or without an open database, returns without doing anything.
 */
#include "engine/web/browser_storage.h"

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

// Holds one callback, so load() must not be called again before the first has answered, or the
// first caller is never told.
std::function<void(BrowserStorage::State)> loaded;

// clang-format off
EM_JS(void, karvelo_storage_load, (const char* folderList), {
  var folders = UTF8ToString(folderList).split("\n").filter(function(f) { return f.length > 0; });
  var S = Module.karveloStorage = {state: "loading", db: null, inFlight: 0, landed: 0, lastError: ""};
  var answered = false;
  function finish(ok, why) {
    // The timer and the read race each other; the first to answer decides, and the game is told
    // once.
    if (answered) return;
    answered = true;
    S.state = ok ? "ready" : "unavailable";
    if (!ok) {
      S.lastError = String(why);
      console.warn("karvelo: no browser storage (" + S.lastError + "); the game keeps its save in memory");
    }
    // The numbers are those fromCode() turns into Ready and Unavailable.
    Module["_karvelo_web_storage_loaded"](ok ? 1 : 2);
  }
  folders.forEach(function(f) { FS.mkdirTree(f); });
  // a browser that never answers (storage held by something stuck) does not keep the game from starting
  setTimeout(function() { finish(false, "IndexedDB did not answer within 8 s"); }, 8000);
  // started early by browser_storage_read.js; taken once (null: a later read is made afresh)
  var read = globalThis.karveloSaveRead || globalThis.karveloReadSave();
  globalThis.karveloSaveRead = null;
  read.then(function(save) {
    // S.db stays null here, so copies do nothing for the rest of the run and the stored save is
    // left as it was.
    if (answered) {  // too late: this run already plays from memory
      save.db.close();
      return;
    }
    save.files.forEach(function(file) {
      var path = file[0];
      // Takes direct children only: for the folder "/save", "/save/a" passes, "/save/sub/a" has a
      // further slash and "/saves/a" lacks the prefix.
      var inFolder = folders.some(function(f) { return path.lastIndexOf(f + "/", 0) === 0 && path.indexOf("/", f.length + 1) < 0; });
      if (inFolder) FS.writeFile(path, file[1]);
    });
    // Set before finish(), which runs the game's callback straight away, so that callback can
    // already make a copy.
    S.db = save.db;
    // An open connection would block another tab that upgrades or deletes the database. After the
    // close, a copy throws in transaction() and the state becomes failing.
    S.db.onversionchange = function() { S.db.close(); };
    finish(true);
  }, function(error) { finish(false, error); });
});
// clang-format on

// clang-format off
EM_JS(void, karvelo_storage_copy, (const char* folderName, int strict), {
  var S = Module.karveloStorage;
  if (!S || !S.db) return;
  var folder = UTF8ToString(folderName);
  var files = {};
  FS.readdir(folder).forEach(function(name) {
    // Subfolders are left out as well, by the isFile test below, in line with what a load
    // restores.
    if (name === "." || name === "..") return;
    var path = folder + "/" + name;
    if (FS.isFile(FS.stat(path).mode)) files[path] = FS.readFile(path);  // a copy, as of now
  });
  var failed = function(why) {
    S.state = "failing";
    S.lastError = String(why);
    console.warn("karvelo: the save could not be copied to browser storage (" + S.lastError + ")");
  };
  var tx;
  try {
    tx = S.db.transaction("files", "readwrite", {durability: strict ? "strict" : "relaxed"});
  } catch (e) {
    // Not yet counted in inFlight, so there is nothing to take back.
    return failed(e);
  }
  S.inFlight++;
  var refused = null;
  tx.oncomplete = function() {
    S.inFlight--;
    S.landed++;
    S.state = "ready";
  };
  tx.onabort = function() {
    // tx.error is null when the script itself called abort(), so `refused` then supplies the
    // reason.
    S.inFlight--;
    failed(tx.error || refused || "aborted");
  };
  tx.onerror = function(e) { e.preventDefault(); };
  try {
    var store = tx.objectStore("files");
    var now = Date.now();
    Object.keys(files).forEach(function(path) { store.put({data: files[path], saved: now}, path); });
    // files the folder no longer has go in the same transaction
    var keys = store.getAllKeys(IDBKeyRange.bound(folder + "/", folder + "/" + String.fromCharCode(0xffff)));
    // The transaction is still open in this handler, so the deletions join it. With a and b stored
    // and only a in the folder, b is deleted.
    keys.onsuccess = function() {
      keys.result.forEach(function(k) { if (!(k in files)) store.delete(k); });
    };
  } catch (e) {
    // a write refused at once (storage full, a browser error): none of this copy lands
    refused = e;
    // The abort event lowers inFlight and records the failure.
    try {
      tx.abort();
    } catch (again) {
      S.inFlight--;
      failed(e);
    }
  }
});
// clang-format on

// clang-format off
EM_JS(int, karvelo_storage_state, (), {
  var S = Module.karveloStorage;
  if (!S) return 0;
  return {loading: 0, ready: 1, unavailable: 2, failing: 3}[S.state] || 0;
});
// clang-format on

// clang-format off
EM_JS(int, karvelo_storage_in_flight, (), { return Module.karveloStorage ? Module.karveloStorage.inFlight : 0; });
EM_JS(int, karvelo_storage_landed, (), { return Module.karveloStorage ? Module.karveloStorage.landed : 0; });
// clang-format on

BrowserStorage::State fromCode(int code) {
  // Must agree with the table in karvelo_storage_state() and the codes finish() sends.
  switch (code) {
    case 1: return BrowserStorage::State::Ready;
    case 2: return BrowserStorage::State::Unavailable;
    case 3: return BrowserStorage::State::Failing;
    default: return BrowserStorage::State::Loading;
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void karvelo_web_storage_loaded(int code) {
  if (!loaded) return;
  auto done = std::move(loaded);
  // A moved-from std::function has no guaranteed value, so it is emptied by hand; this comes
  // before the call so that `done` may start another load.
  loaded = nullptr;
  done(fromCode(code));
}

void BrowserStorage::load(const std::vector<std::string>& folders, std::function<void(State)> done) {
  std::string list;
  // {"/a", "/b"} is passed as "/a\n/b\n"; the page's side drops the empty last part. A folder name
  // cannot contain a line break.
  for (const std::string& f : folders) list += f + "\n";
  loaded = std::move(done);
  karvelo_storage_load(list.c_str());
}

void BrowserStorage::copy(const std::string& folder, Durability durability) {
  karvelo_storage_copy(folder.c_str(), durability == Durability::Strict ? 1 : 0);
}

BrowserStorage::State BrowserStorage::state() { return fromCode(karvelo_storage_state()); }
int BrowserStorage::copiesInFlight() { return karvelo_storage_in_flight(); }
int BrowserStorage::copiesLanded() { return karvelo_storage_landed(); }

}  // namespace engine::web
