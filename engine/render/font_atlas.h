// The UI's fonts (regular and bold), baked at start-up with stb_truetype into one atlas
// of signed distance fields, so text stays crisp at every size a screen asks for.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/log_sink.h"

namespace engine::render {

struct Glyph {
  bool present = false;
  float advance = 0;          // pen advance, in em
  float x0 = 0, y0 = 0;       // quad corners from the pen on the baseline, in em, y up
  float x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
};

// One face's metrics and glyphs, all in em units so layout scales by the font size.
class FontFace {
 public:
  FontFace() = default;
  // not copied: the font's parsed tables point into its own bytes
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  FontFace(FontFace&&) = default;
  FontFace& operator=(FontFace&&) = default;

  float ascent() const { return ascent_; }
  float descent() const { return descent_; }   // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The glyph for a code point, or the face's '?' for one it does not have.
  const Glyph& glyph(std::uint32_t codePoint) const;
  float kerning(std::uint32_t left, std::uint32_t right) const;
  // Atlas pixels per em: tells the shader how sharp the distance field is at a size.
  float bakedEm() const { return bakedEm_; }
  float fieldRange() const { return fieldRange_; }  // atlas pixels from edge to the field's end

 private:
  friend class FontAtlas;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  float bakedEm_ = 1, fieldRange_ = 1;
  std::array<Glyph, 256> latin_{};
  std::vector<std::pair<std::uint32_t, Glyph>> extra_;
  std::vector<unsigned char> file_;
  std::vector<unsigned char> info_;   // stbtt_fontinfo, kept opaque here
};

class FontAtlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 1024;

  // Bakes both faces, side by side on two threads; a face that cannot be read is logged
  // and left empty (its text then draws nothing). False when neither could be read.
  // With a `cacheFile`, a bake kept there from the same font files and settings is read back
  // instead, and a fresh bake is kept there for the next start; a cache that cannot be read
  // or written only costs the time of baking.
  bool bake(const std::string& regularPath, const std::string& boldPath, const LogSink& log,
            const std::string& cacheFile = {});
  bool fromCache() const { return fromCache_; }  // the last bake was read back from the cache

  const FontFace& face(bool bold) const { return bold ? bold_ : regular_; }
  const std::vector<unsigned char>& pixels() const { return pixels_; }  // kWidth x kHeight, one byte each

 private:
  static bool loadFace(FontFace& face, const std::string& path, std::string* failure);
  // Each face has its own band of atlas rows, so both can be baked at once.
  void bakeFace(FontFace& face, int firstRow, int endRow, std::string* fullMessage);
  std::uint64_t bakeKey() const;  // the font files and the bake's settings
  bool readCache(const std::string& file, std::uint64_t key, const LogSink& log);
  std::string writeCache(const std::string& file, std::uint64_t key) const;  // a failure, or empty

  FontFace regular_, bold_;
  std::vector<unsigned char> pixels_;
  bool fromCache_ = false;
};

}  // namespace engine::render
