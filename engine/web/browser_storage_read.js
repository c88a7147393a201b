// The save's first read from IndexedDB, started while the game downloads: by the time the game
// asks for its save (browser_storage.cpp), the read is done or under way. The page loads this
// file in its head (as save-read.js); it is also the game script's first part, for a page that
// does not. Where the page holds the game back until this tab owns the save (the phone shell's
// lock), the read waits for that too: a save read before another tab let go of it could be
// older than what that tab last wrote.
//
// karveloSaveRead: a promise of {db, files: [[path, Uint8Array], ...]}, or a rejection with
// what went wrong; karveloReadSave() reads afresh. The database: "karvelo", version 1, one
// object store "files" keyed by path, each value {data: Uint8Array}.
globalThis.karveloReadSave = function () {
  return new Promise(function (resolve, reject) {
    var request;
    try {
      request = indexedDB.open("karvelo", 1);
    } catch (e) {
      return reject(e);
    }
    request.onupgradeneeded = function () { request.result.createObjectStore("files"); };
    request.onerror = function (e) {
      e.preventDefault();
      reject(request.error);
    };
    request.onsuccess = function () {
      var db = request.result;
      var tx;
      try {
        tx = db.transaction("files", "readonly");
      } catch (e) {
        db.close();
        return reject(e);
      }
      var files = [];
      var cursor = tx.objectStore("files").openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) return;
        if (c.value && c.value.data instanceof Uint8Array) files.push([String(c.key), c.value.data]);
        c.continue();
      };
      tx.oncomplete = function () { resolve({db: db, files: files}); };
      tx.onerror = function (e) {
        e.preventDefault();
        db.close();
        reject(tx.error);
      };
    };
  });
};
if (!globalThis.karveloSaveRead && globalThis.karveloSaveRead !== null) {
  var shell = globalThis.karveloShell;
  globalThis.karveloSaveRead = shell && shell.whenOwner ? shell.whenOwner.then(globalThis.karveloReadSave) : globalThis.karveloReadSave();
  globalThis.karveloSaveRead.catch(function () {});  // told when the game asks for it
}
