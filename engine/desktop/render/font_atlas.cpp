/*
 * Bakes two font faces into one single-channel distance field atlas and answers glyph and kerning
 * lookups from the result. bake() clears the atlas and gives each face its own half of the rows,
 * so both can be filled at the same time without a lock. Within a face the fields are computed on
 * several threads, then packed by one thread in a fixed order, which keeps the layout the same
 * whatever the thread count. Glyph sizes and metrics are stored in ems, so they scale with any
 * text size.
 */
#include "engine/desktop/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <vector>
#include <thread>

namespace engine::render {

namespace {

constexpr float kBakedEm = 44;        // atlas pixels per em
constexpr int kPadding = 6;           // distance field reach, atlas pixels
// The field value on the outline. It changes by 128 / 6, about 21, per atlas pixel, so it reaches
// 0 six pixels outside the letter.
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
  // Stands in for every code point that was not baked, and is returned even if the font has no
  // question mark either.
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
  // The bold face is baked on another thread while this one does the regular face. Each has its
  // own failure text, logged only after get() has waited for the other thread, so the sink is
  // called from the caller's thread alone.
  auto bold = std::async(std::launch::async, [&] { return bakeFace(bold_, boldPath, kHeight / 2, kHeight, &boldFailure); });
  const bool regularOk = bakeFace(regular_, regularPath, 0, kHeight / 2, &regularFailure);
  const bool boldOk = bold.get();
  if (!regularFailure.empty()) writeLog(log, regularFailure);
  if (!boldFailure.empty()) writeLog(log, boldFailure);
  // One usable face is enough to succeed.
  return regularOk || boldOk;
}

bool FontAtlas::bakeFace(FontFace& face, const std::string& path, int firstRow, int endRow, std::string* failure) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *failure = "render: cannot read the font " + path;
    return false;
  }
  // stb_truetype keeps a pointer to these bytes instead of copying them, so they must stay in
  // place for as long as info_ is used, which includes later kerning() calls.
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
  // Font units times scale are atlas pixels, and dividing by the baked em gives ems. With 2048
  // units to the em, an ascent of 1536 becomes 0.75.
  face.ascent_ = static_cast<float>(ascent) * scale / kBakedEm;
  face.descent_ = static_cast<float>(descent) * scale / kBakedEm;
  face.lineGap_ = static_cast<float>(gap) * scale / kBakedEm;
  face.bakedEm_ = kBakedEm;
  face.fieldRange_ = kPadding;
  // The distance fields are the slow part: they are made on a few threads first, then packed
  // into the atlas in code-point order, as one thread would.
  struct Baked {
    std::uint32_t cp = 0;
    int index = 0, advance = 0;
    unsigned char* sdf = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  std::vector<Baked> baked;
  for (std::uint32_t cp = 32; cp < 256; ++cp)
    if (cp < 127 || cp >= 160) baked.push_back({cp});
  for (std::uint32_t cp : kExtraCodePoints) baked.push_back({cp});
  auto makeFields = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      Baked& b = baked[i];
      b.index = stbtt_FindGlyphIndex(info, static_cast<int>(b.cp));
      // Index 0 means the font lacks the character. It is left out so that glyph() falls back,
      // except for the space, which text needs for its advance.
      if (b.index == 0 && b.cp != ' ') continue;
      int bearing = 0;
      stbtt_GetGlyphHMetrics(info, b.index, &b.advance, &bearing);
      b.sdf = stbtt_GetGlyphSDF(info, scale, b.index, kPadding, kEdge, static_cast<float>(kEdge) / kPadding, &b.w, &b.h,
                                &b.xoff, &b.yoff);
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown, and the clamp still leaves one
  // thread.
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
  // Rounded up so that no glyph is left over: 200 glyphs on 3 threads give 67, 67 and 66. The
  // ranges don't overlap and the vector no longer grows, so the threads need no lock.
  const std::size_t per = (baked.size() + threads - 1) / threads;
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t)
    workers.emplace_back(makeFields, std::min(baked.size(), t * per), std::min(baked.size(), (t + 1) * per));
  makeFields(0, std::min(baked.size(), per));
  for (std::thread& w : workers) w.join();

  int shelfX = 0, shelfY = firstRow, shelfHeight = 0;
  bool full = false;
  auto pack = [&](const Baked& b, Glyph& g) {
    if (b.index == 0 && b.cp != ' ') return;
    g.present = true;
    g.advance = static_cast<float>(b.advance) * scale / kBakedEm;
    if (b.sdf == nullptr) return;  // blank glyphs (space) have only an advance
    const int w = b.w, h = b.h;
    // Glyphs fill a shelf from left to right, and a new shelf starts below the tallest glyph of
    // the last one. The extra pixel keeps neighbours apart when the texture is filtered.
    if (shelfX + w + 1 > kWidth) {
      shelfX = 0;
      shelfY += shelfHeight + 1;
      shelfHeight = 0;
    }
    // Going past endRow would leave this face's share of the atlas. The glyph is marked absent
    // instead, so lookups get the question mark, and packing goes on because a shorter glyph may
    // still fit.
    if (shelfY + h > endRow) {
      g.present = false;
      full = true;
      return;
    }
    for (int y = 0; y < h; ++y) {
      std::copy_n(b.sdf + static_cast<ptrdiff_t>(y) * w, w,
                  pixels_.begin() + static_cast<ptrdiff_t>(shelfY + y) * kWidth + shelfX);
    }
    g.x0 = static_cast<float>(b.xoff) / kBakedEm;
    g.x1 = static_cast<float>(b.xoff + w) / kBakedEm;
    // stb_truetype measures y downwards from the baseline, and glyph boxes go upwards. An offset
    // of -30 with a height of 40 gives y0 = -10/44 and y1 = 30/44.
    g.y0 = -static_cast<float>(b.yoff + h) / kBakedEm;
    g.y1 = -static_cast<float>(b.yoff) / kBakedEm;
    g.u0 = static_cast<float>(shelfX) / kWidth;
    g.u1 = static_cast<float>(shelfX + w) / kWidth;
    g.v0 = static_cast<float>(shelfY + h) / kHeight;   // bottom edge of the glyph
    g.v1 = static_cast<float>(shelfY) / kHeight;       // top edge
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
  };
  for (const Baked& b : baked) {
    if (b.cp < 256) {
      pack(b, face.latin_[b.cp]);
    } else {
      Glyph g;
      pack(b, g);
      if (g.present) face.extra_.emplace_back(b.cp, g);
    }
    if (b.sdf) stbtt_FreeSDF(b.sdf, nullptr);
  }
  // A full atlas is reported through the same text as a failure, but the face still counts as
  // baked.
  if (full) *failure = "render: the font atlas is full; some letters of " + path + " are missing";
  return true;
}

}  // namespace engine::render
