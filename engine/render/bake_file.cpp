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

std::string BakeWriter::keep(const std::string& file) {
  Fnv sum;
  sum.add(bytes_.data(), bytes_.size());
  put(sum.h);
  const std::string failure = "render: cannot keep the " + std::string(kind_.what) + " in " + file;
  std::error_code ec;
  const std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path aside = path.string() + ".part-" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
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

std::optional<BakeReader> BakeReader::open(const std::string& file, const BakeKind& kind, std::uint64_t key,
                                           std::size_t maxBytes, const LogSink& log) {
  std::error_code ec;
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
  if (std::memcmp(tag, kind.tag, sizeof tag) != 0 || !r.get(format) || format != kind.format || !r.get(fileKey) ||
      fileKey != key)
    return std::nullopt;
  return r;
}

}  // namespace engine::render
