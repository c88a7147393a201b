#include "engine/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/safe_read.h"
#include "engine/render/bake_file.h"
#include "engine/render/bake_launch.h"

namespace engine::render {

namespace {

constexpr float kBakedEm = 44;  // atlas pixels per em
constexpr int kPadding = 6;     // distance field reach, atlas pixels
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

// ---- the bake kept on disk ----
//
// The distance fields take longer to make than the rest of the start-up together, and they only
// change with the font files or the bake's settings: a start reads the last bake back when the
// file holds exactly that. The file: "KVFA", the format, the bake's key, both faces' metrics and
// glyphs, the atlas pixels, and a checksum of all of it (engine/render/bake_file.h). Anything
// else in it is ignored and the bake made afresh.

namespace {

constexpr BakeKind kFontBake{{'K', 'V', 'F', 'A'}, 3, "font bake"};

void putGlyph(BakeWriter& w, const Glyph& g) {
  w.put(static_cast<std::uint8_t>(g.present));
  for (float f : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1}) w.put(f);
}

bool getGlyph(BakeReader& r, Glyph& g) {
  std::uint8_t present = 0;
  if (!r.get(present) || present > 1) return false;
  g.present = present != 0;
  for (float* f : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1})
    if (!r.get(*f) || !std::isfinite(*f)) return false;
  return true;
}

}  // namespace

std::uint64_t FontAtlas::bakeKey() const {
  Fnv f;
  f.add(kFontBake.format);
  f.add(kBakedEm);
  f.add(kPadding);
  f.add(kWidth);
  f.add(kHeight);
  f.add(kExtraCodePoints);
  for (const FontFace* face : {&regular_, &bold_}) {
    f.add(face->file_.size());
    f.add(face->file_.data(), face->file_.size());
  }
  return f.h;
}

std::string FontAtlas::writeCache(const std::string& file, std::uint64_t key) const {
  BakeWriter w(kFontBake, key);
  for (const FontFace* face : {&regular_, &bold_}) {
    for (float v : {face->ascent_, face->descent_, face->lineGap_, face->bakedEm_, face->fieldRange_}) w.put(v);
    for (const Glyph& g : face->latin_) putGlyph(w, g);
    w.put(static_cast<std::uint32_t>(face->extra_.size()));
    for (const auto& [code, g] : face->extra_) {
      w.put(code);
      putGlyph(w, g);
    }
  }
  w.putPacked(pixels_);
  return w.keep(file);
}

bool FontAtlas::readCache(const std::string& file, std::uint64_t key, const LogSink& log) {
  // the atlas and its tables, with room to spare
  constexpr std::size_t kMaxCacheBytes = static_cast<std::size_t>(kWidth) * kHeight + (std::size_t{4} << 20);
  std::optional<BakeReader> r = BakeReader::open(file, kFontBake, key, kMaxCacheBytes, log);
  if (!r) return false;
  // read aside first: a file that fails half way leaves the faces as they were (the faces
  // themselves are not copied: their font data is pointed into)
  struct Tables {
    float ascent = 0, descent = 0, lineGap = 0, bakedEm = 0, fieldRange = 0;
    std::array<Glyph, 256> latin{};
    std::vector<std::pair<std::uint32_t, Glyph>> extra;
  } tables[2];
  for (Tables& t : tables) {
    for (float* v : {&t.ascent, &t.descent, &t.lineGap, &t.bakedEm, &t.fieldRange})
      if (!r->get(*v) || !std::isfinite(*v)) return false;
    for (Glyph& g : t.latin)
      if (!getGlyph(*r, g)) return false;
    std::uint32_t extra = 0;
    if (!r->get(extra) || extra > std::size(kExtraCodePoints)) return false;
    t.extra.resize(extra);
    for (auto& [code, g] : t.extra)
      if (!r->get(code) || !getGlyph(*r, g)) return false;
  }
  std::vector<unsigned char> pixels;
  if (!r->getPacked(pixels, static_cast<std::size_t>(kWidth) * kHeight) || !r->atEnd()) return false;
  FontFace* faces[2] = {&regular_, &bold_};
  for (int i = 0; i < 2; ++i) {
    FontFace& f = *faces[i];
    Tables& t = tables[i];
    f.ascent_ = t.ascent;
    f.descent_ = t.descent;
    f.lineGap_ = t.lineGap;
    f.bakedEm_ = t.bakedEm;
    f.fieldRange_ = t.fieldRange;
    f.latin_ = t.latin;
    f.extra_ = std::move(t.extra);
  }
  pixels_ = std::move(pixels);
  return true;
}

bool FontAtlas::bake(const std::string& regularPath, const std::string& boldPath, const LogSink& log,
                     const std::string& cacheFile) {
  fromCache_ = false;
  std::string regularFailure, boldFailure;
  const bool regularOk = loadFace(regular_, regularPath, &regularFailure);
  const bool boldOk = loadFace(bold_, boldPath, &boldFailure);
  if (!regularFailure.empty()) writeLog(log, regularFailure);
  if (!boldFailure.empty()) writeLog(log, boldFailure);
  if (!regularOk && !boldOk) {
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    return false;
  }
  const std::uint64_t key = bakeKey();
  if (!cacheFile.empty() && readCache(cacheFile, key, log)) {
    fromCache_ = true;
    return true;
  }
  pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  std::string regularFull, boldFull;
  auto bold = std::async(kBakeLaunch, [&] { bakeFace(bold_, kHeight / 2, kHeight, &boldFull); });
  bakeFace(regular_, 0, kHeight / 2, &regularFull);
  bold.get();
  if (!regularFull.empty()) writeLog(log, regularFull + regularPath);
  if (!boldFull.empty()) writeLog(log, boldFull + boldPath);
  if (!cacheFile.empty()) {
    const std::string failure = writeCache(cacheFile, key);
    if (!failure.empty()) writeLog(log, failure);
  }
  return true;
}

bool FontAtlas::loadFace(FontFace& face, const std::string& path, std::string* failure) {
  face = FontFace{};
  // The largest fonts with every script in them are some tens of megabytes.
  std::string why;
  const std::optional<std::string> read = readSmallFile(path, std::size_t{64} << 20, why);
  if (!read) {
    *failure = "render: cannot read the font " + path + ": it " + why;
    return false;
  }
  face.file_.assign(read->begin(), read->end());
  face.info_.assign(sizeof(stbtt_fontinfo), 0);
  auto* info = reinterpret_cast<stbtt_fontinfo*>(face.info_.data());
  if (face.file_.empty() || stbtt_InitFont(info, face.file_.data(), stbtt_GetFontOffsetForIndex(face.file_.data(), 0)) == 0) {
    *failure = "render: the font " + path + " is not a TrueType font";
    face.info_.clear();
    return false;
  }
  return true;
}

void FontAtlas::bakeFace(FontFace& face, int firstRow, int endRow, std::string* fullMessage) {
  if (face.info_.empty()) return;  // a face that could not be read stays empty
  auto* info = reinterpret_cast<stbtt_fontinfo*>(face.info_.data());
  const float scale = stbtt_ScaleForMappingEmToPixels(info, kBakedEm);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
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
      if (b.index == 0 && b.cp != ' ') continue;
      int bearing = 0;
      stbtt_GetGlyphHMetrics(info, b.index, &b.advance, &bearing);
      b.sdf = stbtt_GetGlyphSDF(info, scale, b.index, kPadding, kEdge, static_cast<float>(kEdge) / kPadding, &b.w, &b.h, &b.xoff,
                                &b.yoff);
    }
  };
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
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
    if (shelfX + w + 1 > kWidth) {
      shelfX = 0;
      shelfY += shelfHeight + 1;
      shelfHeight = 0;
    }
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
    g.y0 = -static_cast<float>(b.yoff + h) / kBakedEm;
    g.y1 = -static_cast<float>(b.yoff) / kBakedEm;
    g.u0 = static_cast<float>(shelfX) / kWidth;
    g.u1 = static_cast<float>(shelfX + w) / kWidth;
    g.v0 = static_cast<float>(shelfY + h) / kHeight;  // bottom edge of the glyph
    g.v1 = static_cast<float>(shelfY) / kHeight;      // top edge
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
  if (full) *fullMessage = "render: the font atlas is full; some letters are missing from ";
}

}  // namespace engine::render
