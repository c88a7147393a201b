// The web build's voice lines: espeak-ng's WAV compressed to Ogg Vorbis by sox at build time
// must decode to the same line, same rate and length, close to the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/sounds/ogg_file.h"
#include "content/sounds/wav_file.h"
#include "temp_folder.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#include "stb_vorbis.h"

namespace {

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the last Ogg page starts: pages are walked from the front by their own sizes.
std::size_t lastPageAt(const std::string& ogg) {
  std::size_t at = 0, last = 0;
  while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
    const std::size_t segments = std::uint8_t(ogg[at + 26]);
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) size += std::uint8_t(ogg[at + 27 + i]);
    last = at;
    at += size;
  }
  return last;
}

// Seals an edited page with a fresh checksum, so the decoder takes it as written.
void restamp(std::string& ogg, std::size_t pageAt) {
  std::size_t size = 27 + std::uint8_t(ogg[pageAt + 26]);
  for (std::size_t i = 0; i < std::uint8_t(ogg[pageAt + 26]); ++i) size += std::uint8_t(ogg[pageAt + 27 + i]);
  for (std::size_t i = 22; i < 26; ++i) ogg[pageAt + i] = 0;
  std::uint32_t crc = 0;
  for (std::size_t i = pageAt; i < pageAt + size; ++i) {
    crc ^= std::uint32_t(std::uint8_t(ogg[i])) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  for (std::size_t i = 0; i < 4; ++i) ogg[pageAt + 22 + i] = char(crc >> (8 * i));
}

void setGranule(std::string& ogg, std::size_t pageAt, std::uint64_t granule) {
  for (std::size_t i = 0; i < 8; ++i) ogg[pageAt + 6 + i] = char(granule >> (8 * i));
  restamp(ogg, pageAt);
}

std::uint64_t granuleAt(const std::string& ogg, std::size_t pageAt) {
  std::uint64_t granule = 0;
  for (std::size_t i = 0; i < 8; ++i) granule |= std::uint64_t(std::uint8_t(ogg[pageAt + 6 + i])) << (8 * i);
  return granule;
}

// Where each page starts, walked from the front by their own sizes.
std::vector<std::size_t> pagesOf(const std::string& ogg) {
  std::vector<std::size_t> pages;
  for (std::size_t at = 0; at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0;) {
    pages.push_back(at);
    std::size_t size = 27 + std::uint8_t(ogg[at + 26]);
    for (std::size_t i = 0; i < std::uint8_t(ogg[at + 26]); ++i) size += std::uint8_t(ogg[at + 27 + i]);
    at += size;
  }
  return pages;
}

// A page's segment sizes and its data.
struct Page {
  std::string head;  // the 27 bytes before the segment sizes
  std::string sizes;
  std::string data;
};
Page pageAt(const std::string& ogg, std::size_t at) {
  Page page{ogg.substr(at, 27), ogg.substr(at + 27, std::uint8_t(ogg[at + 26])), {}};
  std::size_t size = 0;
  for (char s : page.sizes) size += std::uint8_t(s);
  page.data = ogg.substr(at + 27 + page.sizes.size(), size);
  return page;
}
std::string bytesOf(Page page) {
  page.head[26] = char(page.sizes.size());
  std::string bytes = page.head + page.sizes + page.data;
  restamp(bytes, 0);
  return bytes;
}

// What the decoder itself makes of the file, opened in full: its rate and the length it reads
// from the last page (0: none), or nothing when it cannot open the file.
std::optional<engine::sounds::ClipLength> decoderOpens(const std::string& bytes) {
  int error = 0;
  stb_vorbis* v =
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), &error, nullptr);
  if (!v) return std::nullopt;
  const engine::sounds::ClipLength length{int(stb_vorbis_get_info(v).sample_rate), stb_vorbis_stream_length_in_samples(v)};
  stb_vorbis_close(v);
  return length;
}

// The tutorial times each step by its line's length, listed from the header before the line is
// decoded: the two must be the same to the last frame, in the native WAV and the web's Ogg.
TEST(VoiceLineLength, FromTheHeaderIsTheDecodedLengthOfEveryLineInBothFormats) {
  for (int i = 0; i < 7; ++i) {
    const std::string name = "tuto_" + std::to_string(i);
    std::string problem;
    const auto wav = engine::sounds::readWav(std::filesystem::path(KARVELO_TEST_VOICE_WAV_DIR) / (name + ".wav"), problem);
    ASSERT_TRUE(wav) << name << ": " << problem;
    const auto wavLength =
        engine::sounds::readWavLength(std::filesystem::path(KARVELO_TEST_VOICE_WAV_DIR) / (name + ".wav"), problem);
    ASSERT_TRUE(wavLength) << name << ": " << problem;
    const auto ogg = engine::sounds::readOgg(std::filesystem::path(KARVELO_TEST_VOICE_OGG_DIR) / (name + ".ogg"), problem);
    ASSERT_TRUE(ogg) << name << ": " << problem;
    const auto oggLength =
        engine::sounds::readOggLength(std::filesystem::path(KARVELO_TEST_VOICE_OGG_DIR) / (name + ".ogg"), problem);
    ASSERT_TRUE(oggLength) << name << ": " << problem;
    // The decoder's own reading of the headers and the last page, opened in full, is the same.
    const auto decoder = decoderOpens(bytesOf(std::filesystem::path(KARVELO_TEST_VOICE_OGG_DIR) / (name + ".ogg")));
    ASSERT_TRUE(decoder) << name;
    EXPECT_EQ(oggLength->sampleRate, decoder->sampleRate) << name;
    EXPECT_EQ(oggLength->frames, decoder->frames) << name;
    for (const auto& [pcm, length] : {std::pair{*wav, *wavLength}, std::pair{*ogg, *oggLength}}) {
      EXPECT_EQ(length.sampleRate, pcm.sampleRate) << name;
      EXPECT_EQ(length.frames, pcm.samples.size()) << name;
      EXPECT_EQ(length.seconds(), pcm.seconds()) << name;
    }
    EXPECT_EQ(ogg->samples.size(), wav->samples.size()) << name;  // the web's tutorial keeps the same time
  }
}

// A damaged file decodes to more or fewer frames than its last intact page states; the clip is
// what the page states, so the length read without decoding still holds.
TEST(OggFile, DamagedFilesDecodeToTheLengthTheirHeaderStates) {
  const std::string whole = bytesOf(KARVELO_TEST_VOICE_OGG);
  std::string problem;
  const auto intact = engine::sounds::readOgg(KARVELO_TEST_VOICE_OGG, problem);
  ASSERT_TRUE(intact) << problem;
  const std::size_t last = lastPageAt(whole);
  ASSERT_GT(last, 0u);
  std::string unflagged = whole;  // the decoder then plays the last packet out in full
  unflagged[last + 5] = 0;
  restamp(unflagged, last);
  std::string scrambled = whole;  // pages in the middle fail their checksum and are skipped
  for (std::size_t i = whole.size() * 2 / 5; i < whole.size() / 2; ++i) scrambled[i] = char(scrambled[i] ^ 0x5a);
  const struct {
    const char* name;
    std::string bytes;
    bool statesLength;
    bool keepsTheStart;  // what it gives is the intact line's start
  } cases[] = {
      {"cut off mid-download", whole.substr(0, whole.size() * 2 / 3), true, true},
      {"last page not marked last", unflagged, true, true},
      {"pages in the middle damaged", scrambled, true, false},
      {"cut before any page states a length", whole.substr(0, 5000), false, false},
  };
  const testsupport::TempFolder folder("karvelo-ogg");
  for (const auto& c : cases) {
    const auto path = folder.path() / "line.ogg";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const auto pcm = engine::sounds::readOgg(path, problem);
    ASSERT_TRUE(pcm) << c.name << ": " << problem;
    ASSERT_FALSE(pcm->empty()) << c.name;
    const auto length = engine::sounds::readOggLength(path, problem);
    ASSERT_EQ(length.has_value(), c.statesLength) << c.name << ": " << problem;
    if (length) {
      EXPECT_EQ(length->sampleRate, pcm->sampleRate) << c.name;
      EXPECT_EQ(length->frames, pcm->samples.size()) << c.name;
      EXPECT_EQ(length->seconds(), pcm->seconds()) << c.name;
    }
    if (c.keepsTheStart) {
      ASSERT_LE(pcm->samples.size(), intact->samples.size()) << c.name;
      EXPECT_TRUE(std::equal(pcm->samples.begin(), pcm->samples.end(), intact->samples.begin())) << c.name;
    }
  }
}

// Files damaged by hand where the length is read from the pages: the length the pages state or
// why there is none, and the decoder playing the file for that long or refusing it alike.
TEST(OggFile, TheLengthIsReadFromThePagesOfDamagedFilesAsTheDecoderPlaysThem) {
  const std::string whole = bytesOf(KARVELO_TEST_VOICE_OGG);
  std::string problem;
  const auto intact = engine::sounds::readOgg(KARVELO_TEST_VOICE_OGG, problem);
  ASSERT_TRUE(intact) << problem;
  const std::vector<std::size_t> pages = pagesOf(whole);
  ASSERT_GE(pages.size(), 5u);
  const std::size_t headers = pages[1], last = pages.back();
  ASSERT_EQ(headers, 58u);  // the identification header has the first page to itself
  // The comment header opens the second page; the setup header follows it there.
  const Page second = pageAt(whole, headers);
  std::size_t comments = 0, commentSegments = 0;
  while (std::uint8_t(second.sizes[commentSegments]) == 255) comments += 255, ++commentSegments;
  comments += std::uint8_t(second.sizes[commentSegments++]);
  const std::size_t commentAt = headers + 27 + second.sizes.size(), setupAt = commentAt + comments;
  ASSERT_EQ(whole.compare(setupAt, 7, "\x05vorbis"), 0);

  const auto edited = [&](auto edit) {
    std::string bytes = whole;
    edit(bytes);
    return bytes;
  };
  const std::string unknownLast = edited([&](std::string& b) { setGranule(b, last, ~std::uint64_t{0}); });
  const std::string pastThirtyTwoBits = edited([&](std::string& b) { setGranule(b, last, (std::uint64_t{1} << 32) + 7); });
  const std::string lastFailsItsChecksum = edited([&](std::string& b) { b[b.size() - 10] = char(b[b.size() - 10] ^ 0x55); });
  const std::string noPageIntact = edited([&](std::string& b) {
    for (std::size_t i = 2; i < pages.size(); ++i) b[pages[i] + 22] = char(b[pages[i] + 22] ^ 1);
  });
  Page shortId = pageAt(whole, 0);
  shortId.sizes = "\x1d";
  shortId.data.pop_back();
  const std::string notVorbis = edited([&](std::string& b) {
    b.replace(28, 7, "\x80theora");
    restamp(b, 0);
  });
  Page commentsOnly = second;
  commentsOnly.sizes.resize(commentSegments);
  commentsOnly.data.resize(comments);
  const std::string setupOfAnotherType = edited([&](std::string& b) {
    b[setupAt] = 4;
    restamp(b, headers);
  });
  const std::string vendorPastItsHeader = edited([&](std::string& b) {
    b.replace(commentAt + 7, 4, std::string("\x88\x13\0\0", 4));  // 5000 bytes in a header of far fewer
    restamp(b, headers);
  });
  const std::string codebooksMiscounted = edited([&](std::string& b) {
    b[setupAt + 7] = char(0xff);
    restamp(b, headers);
  });
  // The first sound packet shares the setup header's page, as an encoder may write it.
  Page shared = second;
  const Page firstSound = pageAt(whole, pages[2]);
  shared.head.replace(6, 8, firstSound.head.substr(6, 8));
  shared.sizes += firstSound.sizes;
  shared.data += firstSound.data;

  const std::string notOgg = "not an Ogg Vorbis file";
  const struct {
    const char* name;
    std::string bytes;
    std::size_t frames;   // 0: refused, for `problem`
    std::string problem;  // why, from the headers and pages
    bool decodes;         // the decoder plays it, for `frames` when the pages state it
  } cases[] = {
      {"last page's position unknown", unknownLast, 0, "states no length", true},
      {"last page's position past 32 bits", pastThirtyTwoBits, 0,
       "states 4294967294 samples, more than the 33554432 a voice line may have", false},
      {"last page fails its checksum", lastFailsItsChecksum, std::size_t(granuleAt(whole, pages[pages.size() - 2])), "", true},
      {"no sound page passes its checksum", noPageIntact, 0, "states no length", true},
      {"identification header cut off", whole.substr(0, 45), 0, notOgg, false},
      {"identification packet a byte short", bytesOf(shortId) + whole.substr(headers), 0, notOgg, false},
      {"first packet not Vorbis", notVorbis, 0, notOgg, false},
      {"no setup header", whole.substr(0, headers) + bytesOf(commentsOnly) + whole.substr(pages[2]), 0, notOgg, false},
      {"setup header cut off", whole.substr(0, setupAt + 500), 0, notOgg, false},
      {"setup header of another type", setupOfAnotherType, 0, notOgg, false},
      {"comment header's vendor longer than the header", vendorPastItsHeader, 0, notOgg, false},
      // Only building the codebooks finds this: the length is listed, and the line is refused
      // when played.
      {"codebooks miscounted", codebooksMiscounted, intact->samples.size(), "", false},
      {"sound starting on the setup header's page", whole.substr(0, headers) + bytesOf(shared) + whole.substr(pages[3]),
       intact->samples.size(), "", true},
  };
  const testsupport::TempFolder folder("karvelo-ogg");
  for (const auto& c : cases) {
    const auto path = folder.path() / "line.ogg";
    std::ofstream(path, std::ios::binary) << c.bytes;
    problem.clear();
    const auto length = engine::sounds::readOggLength(path, problem);
    ASSERT_EQ(length.has_value(), c.frames > 0) << c.name << ": " << problem;
    if (length) {
      EXPECT_EQ(length->frames, c.frames) << c.name;
      EXPECT_EQ(length->sampleRate, intact->sampleRate) << c.name;
      const auto decoder = decoderOpens(c.bytes);
      if (decoder && decoder->frames > 0) {
        EXPECT_EQ(length->frames, decoder->frames) << c.name;
      }
    } else {
      EXPECT_EQ(problem, c.problem) << c.name;
    }
    std::string played;
    const auto pcm = engine::sounds::readOgg(path, played);
    ASSERT_EQ(pcm.has_value(), c.decodes) << c.name << ": " << played;
    if (!pcm) {
      EXPECT_EQ(played, length || c.problem == "states no length" ? notOgg : c.problem) << c.name;
    } else if (length) {
      EXPECT_EQ(pcm->sampleRate, length->sampleRate) << c.name;
      EXPECT_EQ(pcm->samples.size(), length->frames) << c.name;
    } else {
      EXPECT_FALSE(pcm->empty()) << c.name;
    }
  }
  // The sound is the same sound when its first packet shares a page with the headers.
  const auto path = folder.path() / "line.ogg";
  std::ofstream(path, std::ios::binary) << cases[std::size(cases) - 1].bytes;
  const auto sharedPcm = engine::sounds::readOgg(path, problem);
  ASSERT_TRUE(sharedPcm) << problem;
  EXPECT_EQ(sharedPcm->samples, intact->samples);
}

TEST(OggFile, ALengthPastAnyVoiceLineIsRefusedUnread) {
  std::string forged = bytesOf(KARVELO_TEST_VOICE_OGG);
  setGranule(forged, lastPageAt(forged), 0x7fffffffu);  // 27 hours at 22 kHz
  const testsupport::TempFolder folder("karvelo-ogg");
  const auto path = folder.path() / "line.ogg";
  std::ofstream(path, std::ios::binary) << forged;
  std::string problem;
  EXPECT_FALSE(engine::sounds::readOggLength(path, problem));
  EXPECT_NE(problem.find("2147483647"), std::string::npos) << problem;
  problem.clear();
  EXPECT_FALSE(engine::sounds::readOgg(path, problem));
  EXPECT_NE(problem.find("2147483647"), std::string::npos) << problem;
}

TEST(OggFile, DecodesTheCompressedVoiceLineToTheSameLine) {
  std::string problem;
  const auto wav = engine::sounds::readWav(KARVELO_TEST_VOICE_WAV, problem);
  ASSERT_TRUE(wav) << problem;
  const auto ogg = engine::sounds::readOgg(KARVELO_TEST_VOICE_OGG, problem);
  ASSERT_TRUE(ogg) << problem;
  EXPECT_EQ(ogg->sampleRate, wav->sampleRate);
  ASSERT_EQ(ogg->samples.size(), wav->samples.size());  // the tutorial times itself by the line's length
  // Lossy, but the same speech: the samples follow each other closely.
  double dot = 0, a2 = 0, b2 = 0;
  for (std::size_t i = 0; i < wav->samples.size(); ++i) {
    const double a = wav->samples[i], b = ogg->samples[i];
    dot += a * b;
    a2 += a * a;
    b2 += b * b;
  }
  ASSERT_GT(a2, 0);
  ASSERT_GT(b2, 0);
  EXPECT_GT(dot / std::sqrt(a2 * b2), 0.9);
  EXPECT_LT(std::filesystem::file_size(KARVELO_TEST_VOICE_OGG) * 4, std::filesystem::file_size(KARVELO_TEST_VOICE_WAV));
}

TEST(OggFile, FilesThatAreNotOggVorbisAreRefused) {
  const testsupport::TempFolder folder("karvelo-ogg");
  const std::string whole = bytesOf(KARVELO_TEST_VOICE_OGG);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", "this is not a recording at all"},
      {"headers only", whole.substr(0, 200)},
      {"wav", "RIFF\x24\0\0\0WAVEfmt "},
  };
  for (const Case& c : cases) {
    const auto path = folder.path() / "line.ogg";
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::string problem;
    EXPECT_FALSE(engine::sounds::readOgg(path, problem)) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
    problem.clear();
    EXPECT_FALSE(engine::sounds::readOggLength(path, problem)) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
  }
  std::string problem;
  EXPECT_FALSE(engine::sounds::readOgg(folder.path() / "absent.ogg", problem));
  EXPECT_EQ(problem, "cannot open");
}

}  // namespace
