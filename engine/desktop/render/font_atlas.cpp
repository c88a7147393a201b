#include "engine/desktop/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>

namespace engine::render {

namespace {

constexpr float kBakedEm = 44;        // atlas pixels per em
constexpr int kPadding = 6;           // distance field reach, atlas pixels
constexpr unsigned char kEdge = 128;

const stbtt_fontinfo* infoOf(const std::vector<unsigned char>& bytes) {
  return reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}

// Code points baked beyond printable ASCII and Latin-1.
constexpr std::uint32_t kExtraCodePoints[] = {0x2022, 0x2026, 0x20AC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D};

}  // namespace

const Glyph& FontFace::glyph(std::uint32_t cp) const {
  if (cp < latin_.size() && latin_[cp].present) return latin_[cp];
  for (const auto& [code, g] : extra_) {
    if (code == cp) return g;
  }
  return latin_['?'];
}

float FontFace::kerning(std::uint32_t left, std::uint32_t right) const {
  if (info_.empty()) return 0;
  const stbtt_fontinfo* info = infoOf(info_);
  const float em = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
  return static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(left), static_cast<int>(right))) * em;
}

bool FontAtlas::bake(const std::string& regularPath, const std::string& boldPath, const LogSink& log) {
  pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  std::string regularFailure, boldFailure;
  auto bold = std::async(std::launch::async, [&] { return bakeFace(bold_, boldPath, kHeight / 2, kHeight, &boldFailure); });
  const bool regularOk = bakeFace(regular_, regularPath, 0, kHeight / 2, &regularFailure);
  const bool boldOk = bold.get();
  if (!regularFailure.empty()) writeLog(log, regularFailure);
  if (!boldFailure.empty()) writeLog(log, boldFailure);
  return regularOk || boldOk;
}

bool FontAtlas::bakeFace(FontFace& face, const std::string& path, int firstRow, int endRow, std::string* failure) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *failure = "render: cannot read the font " + path;
    return false;
  }
  face.file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  face.info_.assign(sizeof(stbtt_fontinfo), 0);
  auto* info = reinterpret_cast<stbtt_fontinfo*>(face.info_.data());
  if (face.file_.empty() || stbtt_InitFont(info, face.file_.data(), stbtt_GetFontOffsetForIndex(face.file_.data(), 0)) == 0) {
    *failure = "render: the font " + path + " is not a TrueType font";
    face.info_.clear();
    return false;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(info, kBakedEm);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  face.ascent_ = static_cast<float>(ascent) * scale / kBakedEm;
  face.descent_ = static_cast<float>(descent) * scale / kBakedEm;
  face.lineGap_ = static_cast<float>(gap) * scale / kBakedEm;
  face.bakedEm_ = kBakedEm;
  face.fieldRange_ = kPadding;
  int shelfX = 0, shelfY = firstRow, shelfHeight = 0;
  bool full = false;

  auto bakeOne = [&](std::uint32_t cp, Glyph& g) {
    const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
    if (index == 0 && cp != ' ') return;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    g.present = true;
    g.advance = static_cast<float>(advance) * scale / kBakedEm;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(info, scale, index, kPadding, kEdge, static_cast<float>(kEdge) / kPadding,
                                           &w, &h, &xoff, &yoff);
    if (sdf == nullptr) return;  // blank glyphs (space) have only an advance
    if (shelfX + w + 1 > kWidth) {
      shelfX = 0;
      shelfY += shelfHeight + 1;
      shelfHeight = 0;
    }
    if (shelfY + h > endRow) {
      stbtt_FreeSDF(sdf, nullptr);
      g.present = false;
      full = true;
      return;
    }
    for (int y = 0; y < h; ++y) {
      std::copy_n(sdf + static_cast<ptrdiff_t>(y) * w, w,
                  pixels_.begin() + static_cast<ptrdiff_t>(shelfY + y) * kWidth + shelfX);
    }
    stbtt_FreeSDF(sdf, nullptr);
    g.x0 = static_cast<float>(xoff) / kBakedEm;
    g.x1 = static_cast<float>(xoff + w) / kBakedEm;
    g.y0 = -static_cast<float>(yoff + h) / kBakedEm;
    g.y1 = -static_cast<float>(yoff) / kBakedEm;
    g.u0 = static_cast<float>(shelfX) / kWidth;
    g.u1 = static_cast<float>(shelfX + w) / kWidth;
    g.v0 = static_cast<float>(shelfY + h) / kHeight;   // bottom edge of the glyph
    g.v1 = static_cast<float>(shelfY) / kHeight;       // top edge
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
  };
  for (std::uint32_t cp = 32; cp < 256; ++cp) {
    if (cp >= 127 && cp < 160) continue;
    bakeOne(cp, face.latin_[cp]);
  }
  for (std::uint32_t cp : kExtraCodePoints) {
    Glyph g;
    bakeOne(cp, g);
    if (g.present) face.extra_.emplace_back(cp, g);
  }
  if (full) *failure = "render: the font atlas is full; some letters of " + path + " are missing";
  return true;
}

}  // namespace engine::render
