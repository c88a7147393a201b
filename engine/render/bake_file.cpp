/*
 * A bake is gathered in memory and reaches the disk in one go: the constructor puts the header,
 * the caller appends its data, and keep() adds the checksum and renames the finished file into
 * place. open() goes the other way, testing the checksum, then tag, format and key, and hands out
 * a reader standing just past the header. Values are raw memory copies, so they must be read back
 * in the order and types they were put.
 */
#include "engine/render/bake_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/safe_read.h"

namespace engine::render {

BakeWriter::BakeWriter(const BakeKind& kind, std::uint64_t key) : kind_(kind) {
  for (char c : kind.tag) put(c);
  put(kind.format);
  put(key);
}

// Runs of [zeros: u32][literals: u32][the literal bytes] until the whole is written.
void BakeWriter::putPacked(const std::vector<unsigned char>& v) {
  // Ten zeros, 5, 7 and nine zeros come out as (10, 2) with the bytes 5 7, then (9, 0).
  std::size_t i = 0;
  while (i < v.size()) {
    std::size_t zeros = i;
    while (zeros < v.size() && v[zeros] == 0) ++zeros;
    std::size_t end = zeros;
    // a literal run ends at the next run of eight zeros: shorter ones cost less kept as they are
    for (std::size_t quiet = 0; end < v.size() && quiet < 8; ++end) quiet = v[end] == 0 ? quiet + 1 : 0;
    while (end > zeros && v[end - 1] == 0) --end;
    put(static_cast<std::uint32_t>(zeros - i));
    put(static_cast<std::uint32_t>(end - zeros));
    append(v.data() + zeros, end - zeros);
    i = end;
  }
}

bool BakeReader::getPacked(std::vector<unsigned char>& v, std::size_t n) {
  v.assign(n, 0);
  std::size_t at = 0;
  while (at < n) {
    std::uint32_t zeros = 0, literals = 0;
    // Each count is held against what is left, by subtraction, so a huge one cannot wrap past the
    // check; zeros must pass first for n - at - zeros to be valid.
    if (!get(zeros) || !get(literals) || zeros > n - at || literals > n - at - zeros || literals > size_ - at_) return false;
    if (zeros == 0 && literals == 0) return false;  // a run that adds nothing: not ours
    at += zeros;
    std::memcpy(v.data() + at, bytes_.data() + at_, literals);
    at_ += literals;
    at += literals;
  }
  return true;
}

std::string BakeWriter::keep(const std::string& file) {
  Fnv sum;
  sum.add(bytes_.data(), bytes_.size());
  put(sum.h);
  const std::string failure = "render: cannot keep the " + std::string(kind_.what) + " in " + file;
  std::error_code ec;
  const std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Beside the target, so the rename stays within one folder; the process id keeps two running
  // copies off each other's file.
  const std::filesystem::path aside = path.string() + ".part-" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    // A folder that could not be made also ends up here: the file then fails to open, and the
    // stream stays failed.
    if (!out.flush()) {
      std::filesystem::remove(aside, ec);
      return failure;
    }
  }
  std::filesystem::rename(aside, path, ec);
  if (ec) {
    std::filesystem::remove(aside, ec);
    return failure;
  }
  return {};
}

std::optional<BakeReader> BakeReader::open(const std::string& file, const BakeKind& kind, std::uint64_t key, std::size_t maxBytes,
                                           const LogSink& log) {
  std::error_code ec;
  // The link itself is looked at, so a dangling one goes on to the read below instead of passing
  // silently as no file.
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;
  // A FIFO, a device or a huge file in the bake's place is never read.
  std::string why;
  const std::optional<std::string> read = readSmallFile(file, maxBytes, why);
  if (!read) {
    writeLog(log, "render: the " + std::string(kind.what) + " cache " + file + " " + why + "; baking afresh");
    return std::nullopt;
  }
  BakeReader r;
  r.bytes_.assign(read->begin(), read->end());
  if (r.bytes_.size() < sizeof(std::uint64_t)) return std::nullopt;
  r.size_ = r.bytes_.size() - sizeof(std::uint64_t);
  Fnv sum;
  sum.add(r.bytes_.data(), r.size_);
  std::uint64_t stored = 0;
  std::memcpy(&stored, r.bytes_.data() + r.size_, sizeof stored);
  if (stored != sum.h) return std::nullopt;
  char tag[4] = {};
  std::uint32_t format = 0;
  std::uint64_t fileKey = 0;
  for (char& c : tag)
    if (!r.get(c)) return std::nullopt;
  if (std::memcmp(tag, kind.tag, sizeof tag) != 0 || !r.get(format) || format != kind.format || !r.get(fileKey) || fileKey != key)
    return std::nullopt;
  return r;
}

}  // namespace engine::render
