// The fonts' bake kept between starts: read back, it is the very same atlas; a cache file that is
// damaged, stale or cannot be written only costs a fresh bake, never wrong letters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bake_damage.h"
#include "engine/render/font_atlas.h"
#include "engine/render/renderer.h"
#include "temp_folder.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

const RendererOptions kDefaults;

// A missing file reads as an empty string rather than an error, so the tests check the bytes or
// the file's existence themselves.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Truncating matters because a damaged copy may be shorter than what it replaces, and no old tail
// may remain. The temporary stream closes at the end of the statement, so the bytes are in the
// file before the next bake reads it.
void writeAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

// Everything text drawing reads from the atlas.
void expectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
  // Compared as a plain condition so that a mismatch does not print both pixel buffers. A failure
  // here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(a.pixels() == b.pixels()) << "the atlas pixels differ";
  for (bool bold : {false, true}) {
    const FontFace& fa = a.face(bold);
    const FontFace& fb = b.face(bold);
    EXPECT_EQ(fa.ascent(), fb.ascent());
    EXPECT_EQ(fa.descent(), fb.descent());
    EXPECT_EQ(fa.lineHeight(), fb.lineHeight());
    EXPECT_EQ(fa.bakedEm(), fb.bakedEm());
    EXPECT_EQ(fa.fieldRange(), fb.fieldRange());
    // Plain letters, a space, an accented letter, two signs and a CJK ideograph: a code point that
    // one atlas lacks must be lacking in the other as well.
    for (std::uint32_t cp : {U'A', U'g', U' ', U'\u00e9', U'\u20ac', U'\u2026', U'\u4e00'}) {
      const Glyph& ga = fa.glyph(cp);
      const Glyph& gb = fb.glyph(cp);
      EXPECT_EQ(ga.present, gb.present) << "code point " << cp;
      EXPECT_EQ(ga.advance, gb.advance) << "code point " << cp;
      EXPECT_EQ(ga.x0, gb.x0) << "code point " << cp;
      EXPECT_EQ(ga.y1, gb.y1) << "code point " << cp;
      EXPECT_EQ(ga.u0, gb.u0) << "code point " << cp;
      EXPECT_EQ(ga.v1, gb.v1) << "code point " << cp;
    }
    EXPECT_EQ(fa.kerning('A', 'V'), fb.kerning('A', 'V'));
  }
}

// The reference atlas is baked once for the suite and only read, while each test gets a cache
// folder of its own.
class FontCache : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fresh_ = new FontAtlas();
    // No cache path is passed, so the reference does not depend on a file that a test has written
    // or damaged.
    ASSERT_TRUE(fresh_->bake(kDefaults.regularFont, kDefaults.boldFont, {})) << "the DejaVu fonts are not installed";
  }
  static void TearDownTestSuite() { delete fresh_; }

  bool bake(FontAtlas& atlas, const fs::path& cache, std::vector<std::string>* log = nullptr) {
    return atlas.bake(
        kDefaults.regularFont, kDefaults.boldFont,
        [log](const std::string& l) {
          // The log is optional. The pointer is captured by value, so the caller's vector has to
          // outlive the bake.
          if (log) log->push_back(l);
        },
        cache.string());
  }

  testsupport::TempFolder dir_{"karvelo-font-cache"};
  static inline FontAtlas* fresh_ = nullptr;
};

TEST_F(FontCache, SecondStartReadsTheFirstStartsBakeBack) {
  const fs::path cache = dir_ / "fonts" / "font-atlas.bin";  // its folder is made too
  FontAtlas first;
  ASSERT_TRUE(bake(first, cache));
  EXPECT_FALSE(first.fromCache());
  ASSERT_TRUE(fs::exists(cache));
  expectSameAtlas(first, *fresh_);

  FontAtlas second;
  ASSERT_TRUE(bake(second, cache));
  // Without this check a cache that was ignored would pass too, since a fresh bake gives the same
  // atlas.
  EXPECT_TRUE(second.fromCache());
  expectSameAtlas(second, *fresh_);
  // The comparison above would also hold if both atlases had lost their kerning, so one pair is
  // checked against zero.
  EXPECT_NE(second.face(false).kerning('A', 'V'), 0.0f) << "the fonts' own kerning is still there";
}

TEST_F(FontCache, DamagedOrStaleCacheIsBakedAfreshAndRewritten) {
  const std::vector<BakeDamage> damages = bakeDamages();
  const fs::path cache = dir_ / "font-atlas.bin";
  FontAtlas seed;
  ASSERT_TRUE(bake(seed, cache));
  const std::string good = readAll(cache);
  for (const BakeDamage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each round damages the untouched good bytes, not what the last round left. Some damages keep
    // the file's length, such as the single flipped bit, so the size alone cannot give them away.
    writeAll(cache, d.apply(good));
    FontAtlas atlas;
    ASSERT_TRUE(bake(atlas, cache));
    EXPECT_FALSE(atlas.fromCache());
    expectSameAtlas(atlas, *fresh_);
    // Equality byte for byte also requires that baking the same fonts twice writes the same file.
    EXPECT_EQ(readAll(cache), good) << "the cache was not rewritten with the fresh bake";
  }
}

TEST_F(FontCache, BakeOfOtherFontFilesIsNotTaken) {
  const fs::path cache = dir_ / "font-atlas.bin";
  FontAtlas swapped;  // the bold face as the regular one: another bake
  // The cache is intact and names the same two files; only their roles are exchanged, so nothing
  // but the order of the fonts can make it unfit.
  ASSERT_TRUE(swapped.bake(kDefaults.boldFont, kDefaults.regularFont, {}, cache.string()));
  FontAtlas atlas;
  ASSERT_TRUE(bake(atlas, cache));
  EXPECT_FALSE(atlas.fromCache());
  expectSameAtlas(atlas, *fresh_);
}

TEST_F(FontCache, CacheThatCannotBeWrittenOnlyCostsTheBake) {
  // A regular file stands where a folder is needed, so making the cache fails even for a root
  // user, whom a read-only folder would not stop.
  writeAll(dir_ / "a file", "not a folder");
  const fs::path cache = dir_ / "a file" / "font-atlas.bin";
  std::vector<std::string> log;
  FontAtlas atlas;
  ASSERT_TRUE(bake(atlas, cache, &log));
  EXPECT_FALSE(atlas.fromCache());
  expectSameAtlas(atlas, *fresh_);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot keep the font bake in " + cache.string()), std::string::npos) << log[0];
}

// What else may stand where the cache belongs: each start still gets its letters at once,
// says what it found, and the fresh bake takes the place where it can.
TEST_F(FontCache, NoCacheFileInItsPlaceStopsTheStart) {
  struct Stray {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool replaced;  // the fresh bake can take its place
  };
  // Opening a FIFO that has no writer normally blocks, and /dev/zero never ends, so a reader that
  // took whatever stands here would hang instead of failing.
  const Stray strays[] = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
      {"a huge file",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "x";
         // The shift is done in uintmax_t because 3 << 30, or 3,221,225,472, does not fit a 32-bit
         // int.
         fs::resize_file(p, std::uintmax_t{3} << 30);  // sparse: 3 GB that take no disk
       },
       true},
  };
  FontAtlas seed;
  ASSERT_TRUE(bake(seed, dir_ / "seed.bin"));
  const std::string good = readAll(dir_ / "seed.bin");
  for (const Stray& stray : strays) {
    SCOPED_TRACE(stray.what);
    const fs::path cache = dir_ / "font-atlas.bin";
    // Clears what the last round left, whatever its kind. A link is removed itself, not its
    // target, and a path that does not exist is no error.
    fs::remove_all(cache);
    stray.make(cache);
    std::vector<std::string> log;
    FontAtlas atlas;
    ASSERT_TRUE(bake(atlas, cache, &log));
    EXPECT_FALSE(atlas.fromCache());
    expectSameAtlas(atlas, *fresh_);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find(cache.string()), std::string::npos) << log[0];
    if (stray.replaced) {
      // symlink_status does not follow links, so a link still standing here would fail even if it
      // led to a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache)));
      EXPECT_EQ(readAll(cache), good);
    } else {
      EXPECT_TRUE(fs::is_directory(cache)) << "a folder of the player's is never removed";
    }
  }
}

}  // namespace
}  // namespace engine::render
