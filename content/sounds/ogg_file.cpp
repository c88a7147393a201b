#include "content/sounds/ogg_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sounds/little_endian.h"
#include "engine/core/safe_read.h"

// Natively the decoder comes from Debian's libstb; the web build has no such library and
// compiles the decoder here, once.
#ifndef __EMSCRIPTEN__
#define STB_VORBIS_HEADER_ONLY
#endif
#define STB_VORBIS_NO_STDIO
#include "stb_vorbis.h"

namespace engine::sounds {
namespace {

// As for the WAV files: far past any voice line. A stated length is held to the same bound (64
// MiB of 16-bit samples), so a damaged last page cannot ask for gigabytes of silence.
constexpr std::size_t kMostBytes = std::size_t{64} << 20;
constexpr std::size_t kMostFrames = kMostBytes / 2;
// The decoder's limit on channels (its STB_VORBIS_MAX_CHANNELS): a file with more is not one it
// plays.
constexpr int kMostChannels = 16;
#ifdef STB_VORBIS_MAX_CHANNELS
static_assert(kMostChannels == STB_VORBIS_MAX_CHANNELS);
#endif

constexpr std::size_t kPageHeader = 27;  // up to the segment count; the segment sizes follow
constexpr std::uint8_t kContinuedPacket = 1, kFirstPage = 2, kLastPage = 4;

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    table[i] = crc;
  }
  return table;
}();

std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) { return (crc << 8) ^ kCrcTable[(crc >> 24) ^ byte]; }

// The first of the three header packets: what the whole file is sampled at.
struct Identification {
  int sampleRate = 0;
  int channels = 0;
};

// Walks the header packets page by page as the decoder reads them when it opens the file: in
// order, each page straight after the one before, a packet's later pieces on pages marked as
// carrying on. Checksums are not looked at here, as the decoder does not look at them either.
class HeaderPackets {
 public:
  explicit HeaderPackets(std::string_view bytes) : bytes_(bytes) {}

  // The next whole packet, or false when the file ends or breaks off before it is complete.
  bool next(std::string& packet) {
    packet.clear();
    if (segment_ == segments_ && !startPage(false)) return false;
    for (;;) {
      const std::size_t size = std::uint8_t(bytes_[page_ + kPageHeader + segment_]);
      if (data_ + size > bytes_.size()) return false;
      packet.append(bytes_.substr(data_, size));
      data_ += size;
      ++segment_;
      if (size < 255) return true;
      if (segment_ == segments_ && !startPage(true)) return false;
    }
  }

  // Whether the last packet read ended its page: then the sound's pages start where that one ends.
  bool endsPage() const { return segment_ == segments_; }
  std::size_t offset() const { return data_; }

 private:
  // The page at the read position, its segment sizes all in the file.
  bool startPage(bool carriesOn) {
    const std::size_t at = data_;
    if (at + kPageHeader > bytes_.size() || bytes_.compare(at, 4, "OggS") != 0 || bytes_[at + 4] != 0) return false;
    const std::uint8_t flags = std::uint8_t(bytes_[at + 5]);
    if (((flags & kContinuedPacket) != 0) != carriesOn) return false;
    segments_ = std::uint8_t(bytes_[at + 26]);
    // A page of no segments carries nothing: no encoder writes one among the headers.
    if (segments_ == 0 || at + kPageHeader + segments_ > bytes_.size()) return false;
    page_ = at;
    segment_ = 0;
    data_ = at + kPageHeader + segments_;
    return true;
  }

  std::string_view bytes_;
  std::size_t page_ = 0, data_ = 0, segment_ = 0, segments_ = 0;
};

bool isHeader(std::string_view packet, char type) {
  return packet.size() >= 7 && packet[0] == type && packet.substr(1, 6) == "vorbis";
}

// The identification header, which must have the first page to itself, as the decoder wants.
bool readIdentification(std::string_view bytes, Identification& id) {
  if (bytes.size() < kPageHeader + 1 + 30 || bytes.compare(0, 4, "OggS") != 0 || bytes[4] != 0) return false;
  const std::uint8_t flags = std::uint8_t(bytes[5]);
  if ((flags & (kFirstPage | kLastPage | kContinuedPacket)) != kFirstPage) return false;
  if (bytes[26] != 1 || std::uint8_t(bytes[27]) != 30) return false;
  const std::string_view packet = bytes.substr(kPageHeader + 1, 30);
  if (!isHeader(packet, 1) || little32(packet, 7) != 0) return false;
  const int channels = std::uint8_t(packet[11]);
  const std::uint32_t rate = little32(packet, 12);
  const int shortBlock = packet[28] & 15, longBlock = std::uint8_t(packet[28]) >> 4;
  if (channels == 0 || channels > kMostChannels || rate == 0 || rate > std::uint32_t(INT_MAX)) return false;
  if (shortBlock < 6 || longBlock > 13 || shortBlock > longBlock || (packet[29] & 1) == 0) return false;
  id.sampleRate = int(rate);
  id.channels = channels;
  return true;
}

// The comment header's vendor and comments, each as long as it says and all inside the packet.
bool commentsFit(std::string_view packet) {
  std::size_t at = 7;
  const auto field = [&] {
    if (at + 4 > packet.size()) return false;
    const std::size_t size = little32(packet, at);
    at += 4;
    if (size > packet.size() - at) return false;
    at += size;
    return true;
  };
  if (!field() || at + 4 > packet.size()) return false;
  const std::uint32_t count = little32(packet, at);
  at += 4;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!field()) return false;
  // The framing bit; a packet ending right after the comments is taken as set, by the decoder too.
  return at == packet.size() || (packet[at] & 1) != 0;
}

// Where the next page found from `from` on starts and ends (a cut-off page ends with the file),
// passing over bytes that are not a page and pages whose checksum fails. Bytes a page claims past
// the end of the file count as zeros in its checksum, as the decoder counts them.
struct FoundPage {
  std::size_t at = 0, end = 0;
  bool last = false;
};
bool findPage(std::string_view bytes, std::size_t from, FoundPage& page) {
  for (std::size_t at = from;; ++at) {
    at = bytes.find("OggS", at);
    if (at == std::string_view::npos || at + kPageHeader > bytes.size()) return false;
    if (bytes[at + 4] != 0) continue;
    const std::size_t segments = std::uint8_t(bytes[at + 26]);
    const auto byteAt = [&](std::size_t i) { return i < bytes.size() ? std::uint8_t(bytes[i]) : std::uint8_t(0); };
    std::size_t size = 0;
    for (std::size_t i = 0; i < segments; ++i) size += byteAt(at + kPageHeader + i);
    if (size > 0 && at + kPageHeader + segments > bytes.size()) return false;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < kPageHeader; ++i) crc = crcStep(crc, i >= 22 && i < 26 ? 0 : std::uint8_t(bytes[at + i]));
    const std::size_t end = at + kPageHeader + segments + size;
    for (std::size_t i = at + kPageHeader, inFile = std::min(end, bytes.size()); i < inFile; ++i)
      crc = crcStep(crc, std::uint8_t(bytes[i]));
    for (std::size_t i = bytes.size(); i < end; ++i) crc = crcStep(crc, 0);
    if (crc != little32(bytes, at + 22)) continue;
    page = {at, std::min(end, bytes.size()), (std::uint8_t(bytes[at + 5]) & kLastPage) != 0};
    return true;
  }
}

// The granule position of the page marked last, or of the last page found when none is marked,
// looked for from the sound's first page (or 64 KiB before the end of a longer file); 0 when no
// page is found or that page states no position. A position past 32 bits is held just below them.
std::size_t statedFrames(std::string_view bytes, std::size_t soundAt) {
  constexpr std::size_t kSlack = 65536;  // a page is at most a little under this
  const std::size_t from = bytes.size() >= kSlack && bytes.size() - kSlack >= soundAt ? bytes.size() - kSlack : soundAt;
  FoundPage page;
  if (!findPage(bytes, from, page)) return 0;
  std::size_t lastAt = page.at;
  while (!page.last && findPage(bytes, page.end, page)) lastAt = page.at;
  const std::uint32_t low = little32(bytes, lastAt + 6), high = little32(bytes, lastAt + 10);
  if (low == 0xffffffffu && high == 0xffffffffu) return 0;
  return high != 0 ? 0xfffffffeu : low;
}

struct Opened {
  std::string bytes;
  int sampleRate = 0;
  int channels = 0;
  std::size_t statedFrames = 0;  // 0: the file states no length
};

// Reads the file, its header packets and the length its last page states, without the decoder:
// the setup header is found and its codebooks are not built (readOgg has the decoder do that).
// Headers broken at the level of pages and packets are refused here, for both readers.
bool open(const std::filesystem::path& path, Opened& file, std::string& problem) {
  std::string why;
  ReadRefusal refusal = ReadRefusal::None;
  std::optional<std::string> read = readSmallFile(path, kMostBytes, why, &refusal);
  if (!read) {
    problem = refusal == ReadRefusal::CannotOpen ? "cannot open" : why;
    return false;
  }
  file.bytes = std::move(*read);
  Identification id;
  HeaderPackets packets(file.bytes);
  std::string identification, comments, setup;
  // The setup header's codebooks begin straight after their count, each with its sync pattern.
  if (file.bytes.size() > std::size_t(INT_MAX) || !readIdentification(file.bytes, id) || !packets.next(identification) ||
      !packets.next(comments) || !isHeader(comments, 3) || !commentsFit(comments) || !packets.next(setup) ||
      !isHeader(setup, 5) || setup.size() < 11 || setup.compare(8, 3, "BCV") != 0) {
    problem = "not an Ogg Vorbis file";
    return false;
  }
  file.sampleRate = id.sampleRate;
  file.channels = id.channels;
  // When the first sound packet shares the setup header's page, the search starts at the front
  // (where the decoder's own search gives up on a file under 64 KiB and states no length).
  file.statedFrames = statedFrames(file.bytes, packets.endsPage() ? packets.offset() : 0);
  if (file.statedFrames > kMostFrames) {
    problem = "states " + std::to_string(file.statedFrames) + " samples, more than the " + std::to_string(kMostFrames) +
              " a voice line may have";
    return false;
  }
  return true;
}

struct Closer {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using Stream = std::unique_ptr<stb_vorbis, Closer>;

}  // namespace

std::optional<Pcm> readOgg(const std::filesystem::path& path, std::string& problem) {
  Opened file;
  if (!open(path, file, problem)) return std::nullopt;
  // Builds the codebooks and decodes the first audio packet; what only that finds damaged is
  // refused here, when the line is played.
  int error = 0;
  const Stream stream(
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(file.bytes.data()), int(file.bytes.size()), &error, nullptr));
  if (!stream) {
    problem = "not an Ogg Vorbis file";
    return std::nullopt;
  }
  const std::size_t channels = std::size_t(file.channels);
  const std::size_t wanted = file.statedFrames > 0 ? file.statedFrames : kMostFrames;
  Pcm pcm;
  pcm.sampleRate = file.sampleRate;
  pcm.samples.reserve(file.statedFrames);
  // One decoded frame is at most half the longest Vorbis block (8192) per channel.
  std::vector<short> frame(channels * 4096);
  while (pcm.samples.size() < wanted) {
    const int got = stb_vorbis_get_frame_short_interleaved(stream.get(), file.channels, frame.data(), int(frame.size()));
    if (got <= 0) break;
    const std::size_t take = std::min(std::size_t(got), wanted - pcm.samples.size());
    for (std::size_t i = 0; i < take; ++i) {
      int sum = 0;
      for (std::size_t c = 0; c < channels; ++c) sum += frame[i * channels + c];
      pcm.samples.push_back(std::int16_t(sum / file.channels));
    }
  }
  if (file.statedFrames > 0) {
    // The length catalogue() reads from the last page, without decoding, is the clip's length.
    pcm.samples.resize(file.statedFrames, 0);
  } else if (pcm.samples.empty()) {
    problem = "no samples";
    return std::nullopt;
  }
  return pcm;
}

std::optional<ClipLength> readOggLength(const std::filesystem::path& path, std::string& problem) {
  Opened file;
  if (!open(path, file, problem)) return std::nullopt;
  if (file.statedFrames == 0) {
    problem = "states no length";
    return std::nullopt;
  }
  return ClipLength{file.sampleRate, file.statedFrames};
}

}  // namespace engine::sounds
