#include "content/sounds/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "content/sounds/little_endian.h"
#include "engine/core/file_descriptor.h"
#include "engine/core/safe_read.h"

namespace engine::sounds {
namespace {

// A voice line is a few seconds of 22 kHz mono; 64 MiB is far past any of them.
constexpr std::size_t kMostBytes = std::size_t{64} << 20;

struct Layout {
  int sampleRate = 0;
  std::size_t dataAt = 0;
  std::size_t frames = 0;
};

// Where the samples of a WAV file of `size` bytes are, found from its chunk headers alone, so
// that the length read up front and the samples read later come from one walk. `peek(at, n, out)`
// copies the n bytes at `at`; the walk only asks for bytes inside the file.
template <class Peek>
std::optional<Layout> layoutOf(std::size_t size, const Peek& peek, std::string& problem) {
  unsigned char head[12];
  if (size < 12 || !peek(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    problem = "not a WAV file";
    return std::nullopt;
  }
  Layout layout;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= size) {
    unsigned char chunk[8];
    if (!peek(at, 8, chunk)) break;
    const std::size_t body = at + 8;
    // A writer that streamed its output may leave the size unpatched: read what is there.
    const std::size_t chunkSize = std::min<std::size_t>(little32(chunk + 4), size - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 16) {
      unsigned char f[16];
      if (!peek(body, 16, f)) break;
      if (little16(f) != 1 || little16(f + 2) != 1 || little16(f + 14) != 16) {
        problem = "not mono 16-bit PCM";
        return std::nullopt;
      }
      layout.sampleRate = int(little32(f + 4));
      haveFormat = layout.sampleRate > 0;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) break;
      layout.dataAt = body;
      layout.frames = chunkSize / 2;
      return layout;
    }
    at = body + chunkSize + (chunkSize & 1);
  }
  problem = haveFormat ? "no sound data" : "no PCM format chunk before the sound data";
  return std::nullopt;
}

bool readAt(int fd, std::size_t at, std::size_t n, unsigned char* out) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, out, n, off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    at += std::size_t(got);
    n -= std::size_t(got);
  }
  return true;
}

}  // namespace

std::optional<Pcm> readWav(const std::filesystem::path& path, std::string& problem) {
  std::string why;
  const std::optional<std::string> read = readSmallFile(path, kMostBytes, why);
  if (!read) {
    problem = why;
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(read->data());
  const auto peek = [&](std::size_t at, std::size_t n, unsigned char* out) {
    std::memcpy(out, bytes + at, n);
    return true;
  };
  const std::optional<Layout> layout = layoutOf(read->size(), peek, problem);
  if (!layout) return std::nullopt;
  Pcm pcm;
  pcm.sampleRate = layout->sampleRate;
  pcm.samples.resize(layout->frames);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    pcm.samples[i] = std::int16_t(little16(bytes + layout->dataAt + 2 * i));
  }
  return pcm;
}

std::optional<ClipLength> readWavLength(const std::filesystem::path& path, std::string& problem) {
  // Refused as readSmallFile refuses for readWav, without waiting on a FIFO.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
    problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
    return std::nullopt;
  }
  if (st.st_size < 0 || std::uintmax_t(st.st_size) > kMostBytes) {
    problem = "holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(kMostBytes) + " expected";
    return std::nullopt;
  }
  const auto size = std::size_t(st.st_size);
  bool cut = false;
  const auto peek = [&](std::size_t at, std::size_t n, unsigned char* out) {
    if (readAt(fd.get(), at, n, out)) return true;
    cut = true;  // shorter than it said a moment ago: changed under us, or a read error
    return false;
  };
  const std::optional<Layout> layout = layoutOf(size, peek, problem);
  if (cut) {
    problem = "cannot be read";
    return std::nullopt;
  }
  if (!layout) return std::nullopt;
  return ClipLength{layout->sampleRate, layout->frames};
}

}  // namespace engine::sounds
