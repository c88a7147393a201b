// The save's reading of what it finds in its file. Two kinds of input, told apart by the
// first byte:
//   even: rows of any SQLite storage class in the key, type and value columns of a table
//         named prefs (the game's schema, or one that declares no types), then store calls. Every row the save format allows
//         reads back exactly; every other row reads as absent with one log line; the file is
//         never put aside for a bad row; stored values come back unchanged after a reopen.
//   odd:  the rest of the input is the whole file. The store opens whatever it is; a file it
//         cannot use goes aside byte for byte, and the fresh store that replaces it keeps
//         what is stored in it.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/sqlite_prefs_store.h"
#include "fuzz_check.h"
#include "platform/std_compat.h"

namespace {

namespace fs = std::filesystem;

// Hands out the input's bytes; past the end it gives zeros.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string take(std::size_t n) {
    const std::size_t k = std::min(n, size_ - at_);
    std::string out(reinterpret_cast<const char*>(data_ + at_), k);
    at_ += k;
    return out;
  }
  std::uint64_t u64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | byte();
    return v;
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return v;
  }
  bool empty() const { return at_ >= size_; }
  std::string rest() { return take(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A folder of this process's own, in memory when the machine has /dev/shm: the store's
// durable writes cost nothing there. It goes when the process ends normally.
class OwnFolder {
 public:
  OwnFolder() {
    std::error_code ec;
    const fs::path base = fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    path_ = base / ("karvelo-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~OwnFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& folder() {
  static const OwnFolder own;
  return own.path();
}

void emptyFolder() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder(), ec)) fs::remove_all(entry.path(), ec);
}

fs::path storeFile() { return folder() / "prefs.sqlite"; }

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> asideFiles() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      out.push_back(entry.path());
    }
  }
  return out;
}

using Value = std::variant<std::int32_t, float, std::string>;
using Model = std::map<std::string, Value, std::less<>>;

struct Logged {
  std::vector<std::string> lines;
  engine::PrefsLog sink() {
    return [this](std::string_view l) { lines.emplace_back(l); };
  }
  // Lines ending so: a key quoted earlier in the line cannot fake the ending.
  int count(std::string_view ending) const {
    int n = 0;
    for (const std::string& l : lines) n += l.ends_with(ending);
    return n;
  }
  int countHolding(std::string_view part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

bool sameFloat(float a, float b) { return kv::bitCast<std::uint32_t>(a) == kv::bitCast<std::uint32_t>(b); }

// What the store must read: every key of the model with its value and type, and the other
// two types of that key reading as absent.
void checkAgainst(engine::SqlitePrefsStore& store, const Model& model) {
  for (const auto& [key, value] : model) {
    FUZZ_CHECK(store.contains(key), "key of %zu bytes missing", key.size());
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      FUZZ_CHECK(store.loadInt(key) == *i, "int %d read as %d", *i, store.loadInt(key));
      FUZZ_CHECK(store.loadFloat(key) == 0.0f && store.loadText(key).empty(), "an int read as another type");
    } else if (const auto* f = std::get_if<float>(&value)) {
      FUZZ_CHECK(sameFloat(store.loadFloat(key), *f), "float bits %08x read as %08x", kv::bitCast<std::uint32_t>(*f),
                 kv::bitCast<std::uint32_t>(store.loadFloat(key)));
      FUZZ_CHECK(store.loadInt(key) == 0 && store.loadText(key).empty(), "a float read as another type");
    } else {
      const std::string& t = std::get<std::string>(value);
      FUZZ_CHECK(store.loadText(key) == t, "text of %zu bytes read as %zu bytes", t.size(), store.loadText(key).size());
      FUZZ_CHECK(store.loadInt(key) == 0 && store.loadFloat(key) == 0.0f, "a text read as another type");
    }
  }
}

// ---- rows of any storage class ----

constexpr const char* kSchemas[] = {
    // the game's own: its affinities turn an integer key into text and a text or real type
    // tag that looks like a whole number into an integer
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
    // nothing declared: every value keeps the class it was bound with, a NULL key included
    "CREATE TABLE prefs(key PRIMARY KEY, type, value)",
};

void bindAny(sqlite3_stmt* st, int column, std::uint8_t kind, Bytes& in) {
  switch (kind % 7) {
    case 0: sqlite3_bind_int64(st, column, static_cast<sqlite3_int64>(in.u64())); break;
    case 1: sqlite3_bind_int64(st, column, static_cast<std::int32_t>(in.u32())); break;
    case 2: sqlite3_bind_int64(st, column, in.u32()); break;  // float bits
    case 3: {
      double d;
      const std::uint64_t bits = in.u64();
      std::memcpy(&d, &bits, sizeof d);
      sqlite3_bind_double(st, column, d);
      break;
    }
    case 4: {
      const std::string t = in.take(in.byte());
      sqlite3_bind_text64(st, column, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case 5: {
      const std::string b = in.take(in.byte() % 64);
      sqlite3_bind_blob64(st, column, b.data(), b.size(), SQLITE_TRANSIENT);
      break;
    }
    default: sqlite3_bind_null(st, column); break;
  }
}

void bindType(sqlite3_stmt* st, std::uint8_t kind, Bytes& in) {
  switch (kind % 8) {
    case 0: case 1: case 2: sqlite3_bind_int(st, 2, kind % 8 + 1); break;  // the three real tags
    case 3: { const char* t = "2"; sqlite3_bind_text(st, 2, t, 1, SQLITE_STATIC); break; }
    case 4: sqlite3_bind_double(st, 2, 1.0); break;
    default: bindAny(st, 2, in.byte(), in); break;
  }
}

std::string columnBytes(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
           : std::string();
}

struct Written {
  Model model;      // what the store must read
  int badRows = 0;  // rows with a text key it must read as absent, each with a log line
  int keylessRows = 0;
};

// The save format, read back from the file by plain SQLite: a text key, a type tag 1, 2 or 3
// stored as an integer, and a value of the tag's class (an int32, the 32 bits of a float, a text).
Written readBack(sqlite3* db) {
  Written w;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY rowid", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
      ++w.keylessRows;
      continue;
    }
    const std::string key = columnBytes(st, 0);
    const bool tagged = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
    const std::int64_t tag = tagged ? sqlite3_column_int64(st, 1) : 0;
    const int cls = sqlite3_column_type(st, 2);
    const std::int64_t n = cls == SQLITE_INTEGER ? sqlite3_column_int64(st, 2) : 0;
    if (tag == 1 && cls == SQLITE_INTEGER && n >= std::numeric_limits<std::int32_t>::min() &&
        n <= std::numeric_limits<std::int32_t>::max()) {
      w.model[key] = static_cast<std::int32_t>(n);
    } else if (tag == 2 && cls == SQLITE_INTEGER && n >= 0 && n <= std::numeric_limits<std::uint32_t>::max()) {
      w.model[key] = kv::bitCast<float>(static_cast<std::uint32_t>(n));
    } else if (tag == 3 && cls == SQLITE_TEXT) {
      w.model[key] = columnBytes(st, 2);
    } else {
      ++w.badRows;
    }
  }
  sqlite3_finalize(st);
  return w;
}

Written writeRows(Bytes& in) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(storeFile().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const std::uint8_t schema = in.byte() % std::size(kSchemas);
  sqlite3_exec(db, kSchemas[schema], nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  const int rows = in.byte() % 16;
  for (int r = 0; r < rows && !in.empty(); ++r) {
    const std::uint8_t keyKind = in.byte();
    if (keyKind & 0x80) {
      bindAny(insert, 1, keyKind, in);
    } else {
      const std::string key = in.take(keyKind % 24);
      sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    bindType(insert, in.byte(), in);
    bindAny(insert, 3, in.byte(), in);
    sqlite3_step(insert);  // a row a constraint refuses is simply not there
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_finalize(insert);
  Written w = readBack(db);
  sqlite3_close_v2(db);
  return w;
}

// Store calls on keys and values from the input; the model follows them.
void storeCalls(engine::SqlitePrefsStore& store, Model& model, Bytes& in) {
  for (int n = 0; n < 16 && !in.empty(); ++n) {
    const std::uint8_t op = in.byte();
    const std::string key = in.take(in.byte() % 24);
    switch (op % 4) {
      case 0: {
        const auto v = static_cast<std::int32_t>(in.u32());
        store.storeInt(key, v);
        model[key] = v;
        break;
      }
      case 1: {
        const float v = kv::bitCast<float>(in.u32());
        store.storeFloat(key, v);
        model[key] = v;
        break;
      }
      case 2: {
        std::string v = in.take(in.byte());
        store.storeText(key, v);
        model[key] = std::move(v);
        break;
      }
      default:
        store.erase(key);
        model.erase(key);
        FUZZ_CHECK(!store.contains(key), "an erased key is still there");
        break;
    }
  }
}

void fuzzRows(Bytes& in) {
  Written w = writeRows(in);
  Logged log;
  {
    engine::SqlitePrefsStore store(storeFile(), log.sink());
    FUZZ_CHECK(!store.inMemoryOnly(), "a readable file was not used");
    FUZZ_CHECK(asideFiles().empty(), "a readable file went aside");
    checkAgainst(store, w.model);
    const int bad = log.count("holds a value of unknown or wrong type; read as absent");
    const int keyless = log.count("has no text key; ignored");
    FUZZ_CHECK(bad == w.badRows, "%d bad rows, %d logged", w.badRows, bad);
    FUZZ_CHECK(keyless == w.keylessRows, "%d rows without a text key, %d logged", w.keylessRows, keyless);
    storeCalls(store, w.model, in);
    checkAgainst(store, w.model);
  }
  engine::SqlitePrefsStore reopened(storeFile(), log.sink());
  FUZZ_CHECK(!reopened.inMemoryOnly() && asideFiles().empty(), "the file did not reopen");
  checkAgainst(reopened, w.model);
}

// ---- any bytes as the file ----

void fuzzFile(Bytes& in) {
  const std::string bytes = in.rest();
  {
    std::ofstream out(storeFile(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  Logged log;
  {
    engine::SqlitePrefsStore store(storeFile(), log.sink());
    const std::vector<fs::path> aside = asideFiles();
    FUZZ_CHECK(aside.size() <= 1, "%zu files aside", aside.size());
    if (!aside.empty()) {
      FUZZ_CHECK(readFile(aside[0]) == bytes, "the file went aside changed");
      FUZZ_CHECK(log.countHolding("moved it aside") == 1, "a file went aside without its log line");
    }
    if (store.inMemoryOnly()) return;
    store.storeInt("Coin", 1234);
    store.storeFloat("music", -0.0f);
  }
  // A file of someone else's making may refuse writes (a trigger, a read-only table); a write
  // that was not reported as failed must be there after a reopen.
  if (log.countHolding(" failed: ") > 0) return;
  engine::SqlitePrefsStore reopened(storeFile(), log.sink());
  FUZZ_CHECK(!reopened.inMemoryOnly(), "a file the store wrote did not reopen");
  FUZZ_CHECK(reopened.loadInt("Coin") == 1234 && sameFloat(reopened.loadFloat("music"), -0.0f), "stored values lost");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  emptyFolder();
  Bytes in(data, size);
  if (in.byte() & 1) fuzzFile(in);
  else fuzzRows(in);
  emptyFolder();
  return 0;
}
