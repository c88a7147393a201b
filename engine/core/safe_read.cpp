#include "engine/core/safe_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/file_descriptor.h"

namespace engine {
namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode)) return "is a character device";
  if (S_ISBLK(mode)) return "is a block device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

}  // namespace

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& why,
                                         ReadRefusal* refusal) {
  ReadRefusal ignored = ReadRefusal::None;
  ReadRefusal& kind = refusal ? *refusal : ignored;
  kind = ReadRefusal::None;
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    kind = ReadRefusal::CannotOpen;
    why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    kind = ReadRefusal::CannotOpen;
    why = std::string("cannot be examined (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    kind = ReadRefusal::NotRegular;
    why = kindOf(st.st_mode);
    return std::nullopt;
  }
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    kind = ReadRefusal::TooBig;
    why = "holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " expected";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // On past the size seen, up to one byte over the limit: a file still growing is bounded too.
  // Past that size a small probe finds the end, so a file read whole is never grown or zeroed
  // a second time.
  while (got <= maxBytes) {
    ssize_t n;
    if (got < bytes.size()) {
      n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    } else {
      char more[4096];
      n = ::read(fd.get(), more, std::min(sizeof more, maxBytes + 1 - got));
      if (n > 0) bytes.append(more, static_cast<std::size_t>(n));
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      kind = ReadRefusal::CannotRead;
      why = std::string("cannot be read (") + std::strerror(errno) + ")";
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) {
    kind = ReadRefusal::TooBig;
    why = "grew past the " + std::to_string(maxBytes) + " bytes expected while it was read";
    return std::nullopt;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace engine
