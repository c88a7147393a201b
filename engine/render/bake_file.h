// The files a start-up bake is kept in (the fonts' distance fields, the UI pictures): a tag of
// four letters, the format, a key saying what the bake was made from, the bake itself, and a
// checksum of all of it. A file is written aside and moved into place, so a start never reads
// half of one; it is read back only when whole and of the same tag, format and key.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/log_sink.h"

namespace engine::render {

// FNV-1a's step taken over eight bytes at a time, then over the tail's bytes: a bake's key and
// its check against damage (not against anyone meaning harm), over megabytes at every start.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, b + i, 8);
      h = (h ^ word) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
};

struct BakeKind {
  char tag[4];
  std::uint32_t format;
  const char* what;  // for the log: "font bake", "picture bake"
};

class BakeWriter {
 public:
  BakeWriter(const BakeKind& kind, std::uint64_t key);
  template <class T>
  void put(const T& v) {
    append(&v, sizeof v);
  }
  void putBytes(const std::vector<unsigned char>& v) { append(v.data(), v.size()); }
  // Bytes that are mostly zero (an atlas's empty space): each run of zeros is kept as its length.
  void putPacked(const std::vector<unsigned char>& v);
  // Seals the file with its checksum and keeps it at `file`: empty, or the failure to log.
  std::string keep(const std::string& file);

 private:
  void append(const void* data, std::size_t n) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + n);
    std::memcpy(bytes_.data() + at, data, n);
  }
  const BakeKind& kind_;
  std::vector<unsigned char> bytes_;
};

class BakeReader {
 public:
  // The bake kept at `file` when it is whole and of this kind and key. No file is no bake,
  // silently; a file that cannot be read says so in the log; one of another kind, key or
  // format, or a damaged one, is passed over (the caller makes the bake afresh).
  static std::optional<BakeReader> open(const std::string& file, const BakeKind& kind, std::uint64_t key, std::size_t maxBytes,
                                        const LogSink& log);
  template <class T>
  bool get(T& v) {
    if (size_ - at_ < sizeof v) return false;
    std::memcpy(&v, bytes_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool getBytes(std::vector<unsigned char>& v, std::size_t n) {
    if (size_ - at_ < n) return false;
    v.assign(bytes_.data() + at_, bytes_.data() + at_ + n);
    at_ += n;
    return true;
  }
  // Exactly `n` bytes as putPacked wrote them; false for anything that does not add up to n.
  bool getPacked(std::vector<unsigned char>& v, std::size_t n);
  bool atEnd() const { return at_ == size_; }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t size_ = 0, at_ = 0;  // size_: the body, before the checksum
};

}  // namespace engine::render
