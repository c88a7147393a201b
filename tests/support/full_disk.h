// A disk that fills up on demand, for the save's tests: while full() is set, every write SQLite
// makes to a file (the save, its log, its journal) is refused as a full disk would refuse it.
// install() puts it in front of SQLite's own file system as the default, for the whole process.
#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace testsupport {

class FullDisk {
 public:
  // Idempotent; every connection opened after it goes through this disk.
  static void install() {
    static bool done = [] {
      base() = sqlite3_vfs_find(nullptr);
      static sqlite3_vfs vfs = *base();
      vfs.zName = "karvelo-full-disk";
      vfs.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
      vfs.xOpen = open;
      sqlite3_vfs_register(&vfs, 1);
      return true;
    }();
    (void)done;
  }
  static void setFull(bool full) { flag().store(full); }
  static bool full() { return flag().load(); }
  // What a refused write answers: SQLITE_FULL, or SQLITE_IOERR_WRITE as a disk remounted
  // read-only answers. Lasts until changed.
  static void refuseWith(int code) { refusal().store(code); }

 private:
  struct File {
    sqlite3_file header;  // our methods
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_vfs*& base() {
    static sqlite3_vfs* b = nullptr;
    return b;
  }
  static std::atomic<bool>& flag() {
    static std::atomic<bool> f{false};
    return f;
  }
  static std::atomic<int>& refusal() {
    static std::atomic<int> code{SQLITE_FULL};
    return code;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    std::memset(&f->header, 0, sizeof f->header);
    const int rc = base()->xOpen(base(), name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK || !f->real()->pMethods) return rc;
    static sqlite3_io_methods methods = [] {
      sqlite3_io_methods m{};
      return m;
    }();
    static const sqlite3_io_methods* realMethods = nullptr;
    if (!realMethods) {
      realMethods = f->real()->pMethods;
      methods = *realMethods;
      methods.xClose = [](sqlite3_file* p) {
        const int r = real(p)->pMethods->xClose(real(p));
        p->pMethods = nullptr;
        return r;
      };
      methods.xRead = [](sqlite3_file* p, void* buf, int n, sqlite3_int64 at) {
        return real(p)->pMethods->xRead(real(p), buf, n, at);
      };
      methods.xWrite = [](sqlite3_file* p, const void* buf, int n, sqlite3_int64 at) {
        if (full()) return refusal().load();
        return real(p)->pMethods->xWrite(real(p), buf, n, at);
      };
      methods.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) { return real(p)->pMethods->xTruncate(real(p), size); };
      methods.xSync = [](sqlite3_file* p, int flags) { return real(p)->pMethods->xSync(real(p), flags); };
      methods.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) { return real(p)->pMethods->xFileSize(real(p), size); };
      methods.xLock = [](sqlite3_file* p, int l) { return real(p)->pMethods->xLock(real(p), l); };
      methods.xUnlock = [](sqlite3_file* p, int l) { return real(p)->pMethods->xUnlock(real(p), l); };
      methods.xCheckReservedLock = [](sqlite3_file* p, int* out) { return real(p)->pMethods->xCheckReservedLock(real(p), out); };
      methods.xFileControl = [](sqlite3_file* p, int op, void* arg) { return real(p)->pMethods->xFileControl(real(p), op, arg); };
      methods.xSectorSize = [](sqlite3_file* p) { return real(p)->pMethods->xSectorSize(real(p)); };
      methods.xDeviceCharacteristics = [](sqlite3_file* p) { return real(p)->pMethods->xDeviceCharacteristics(real(p)); };
      methods.xShmMap = [](sqlite3_file* p, int region, int size, int extend, void volatile** out) {
        return real(p)->pMethods->xShmMap(real(p), region, size, extend, out);
      };
      methods.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
        return real(p)->pMethods->xShmLock(real(p), offset, n, flags);
      };
      methods.xShmBarrier = [](sqlite3_file* p) { real(p)->pMethods->xShmBarrier(real(p)); };
      methods.xShmUnmap = [](sqlite3_file* p, int deleteFlag) { return real(p)->pMethods->xShmUnmap(real(p), deleteFlag); };
      methods.xFetch = [](sqlite3_file* p, sqlite3_int64 at, int n, void** out) {
        return real(p)->pMethods->xFetch(real(p), at, n, out);
      };
      methods.xUnfetch = [](sqlite3_file* p, sqlite3_int64 at, void* page) {
        return real(p)->pMethods->xUnfetch(real(p), at, page);
      };
    }
    f->header.pMethods = &methods;
    return rc;
  }
};

}  // namespace testsupport
