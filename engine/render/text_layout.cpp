/*
 * Turns UTF-8 text into positioned glyph quads in three passes: decoding into codes_, splitting
 * codes_ into lines_, then placing the glyphs of each line. Both vectors are scratch space
 * overwritten by every measure or layout call, so one TextLayout can't serve two threads at once.
 * Line widths stay in em until measure and layout multiply them by the size.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine::render {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// starts as 3 and becomes 3 * 64 + 41 = 233.
void decodeUtf8(std::string_view s, std::vector<std::uint32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1Fu;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0Fu;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07u;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= s.size()) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok || cp > 0x10FFFF) {
      // Only one byte is skipped after a bad sequence, so a valid character right behind it is
      // kept: C3 41 gives U+FFFD, then 'A'.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

TextLayout::TextLayout() {
  codes_.reserve(256);
  lines_.reserve(16);
}

void TextLayout::decode(std::string_view text) { decodeUtf8(text, codes_); }

// Includes the kerning towards the next code point, which the last one in codes_ doesn't have.
float TextLayout::advanceOf(const FontFace& face, int i) const {
  const std::uint32_t cp = codes_[static_cast<size_t>(i)];
  float a = face.glyph(cp).advance;
  if (i + 1 < static_cast<int>(codes_.size())) a += face.kerning(cp, codes_[static_cast<size_t>(i) + 1]);
  return a;
}

// Each pass of the outer loop adds one line, so empty text gives one empty line and a final '\n'
// adds another.
void TextLayout::breakLines(const FontFace& face, float maxWidth) {
  lines_.clear();
  const int n = static_cast<int>(codes_.size());
  int start = 0;
  while (start <= n) {
    float width = 0;
    int i = start;
    int lastSpace = -1;  // index of the last space that can end this line
    float widthAtSpace = 0;
    bool broke = false;
    for (; i < n; ++i) {
      const std::uint32_t cp = codes_[static_cast<size_t>(i)];
      if (cp == '\n') break;
      const float a = advanceOf(face, i);
      if (cp == ' ') {
        lastSpace = i;
        // Taken before the space is added, so a line broken here doesn't count it. With a limit of
        // 5 em and every advance 1 em, "aaa bbb" overflows at the second b: the line is "aaa", 3
        // em wide, and the next starts at the first b.
        widthAtSpace = width;
      } else if (maxWidth > 0 && width + a > maxWidth && i > start) {
        // The i > start test above leaves at least one code point on a line however narrow the
        // box, or the loop would never advance. A space at start can't end the line, which would
        // then be empty.
        if (lastSpace > start) {
          lines_.push_back({start, lastSpace, widthAtSpace});
          start = lastSpace + 1;
        } else {
          lines_.push_back({start, i, width});  // one long word: break between letters
          start = i;
        }
        broke = true;
        break;
      }
      width += a;
    }
    if (broke) continue;
    // Spaces at the end of a line take no room when aligning.
    int end = i;
    while (end > start && codes_[static_cast<size_t>(end) - 1] == ' ') {
      --end;
      width -= face.glyph(' ').advance;
    }
    lines_.push_back({start, end, std::max(width, 0.0f)});
    if (i >= n) break;
    start = i + 1;  // past the '\n'
  }
}

TextExtent TextLayout::measure(const FontFace& face, std::string_view text, float size, float wrapWidth) {
  decode(text);
  // Lines are broken in em, so the limit is divided by the size, which must not be zero here.
  breakLines(face, wrapWidth > 0 ? wrapWidth / size : 0);
  TextExtent e;
  e.size = size;
  e.lines = static_cast<int>(lines_.size());
  for (const Line& l : lines_) e.width = std::max(e.width, l.width * size);
  e.height = e.lines > 0 ? (static_cast<float>(e.lines - 1) * face.lineHeight() + face.ascent() - face.descent()) * size : 0;
  return e;
}

TextExtent TextLayout::layout(const FontFace& face, std::string_view text, const TextBox& box, const TextOptions& o,
                              std::vector<PlacedGlyph>& out) {
  float size = std::max(o.size, 1.0f);
  const float wrapWidth = o.wrap ? box.width : 0;
  TextExtent e = measure(face, text, size, wrapWidth);
  if (o.shrinkToFit) {
    // Each step wraps again, as smaller letters may need fewer lines. From 36 the sizes run 33.12,
    // 30.47 and so on down to 18, in nine steps at most. The last measure leaves lines_ broken for
    // the final size, which the placement below relies on.
    const float smallest = size * 0.5f;
    while (size > smallest && (e.height > box.height || e.width > box.width)) {
      size = std::max(smallest, size * 0.92f);
      e = measure(face, text, size, wrapWidth);
    }
  }
  const float lineHeight = face.lineHeight() * o.lineSpacing * size;
  const float block = e.lines > 0 ? static_cast<float>(e.lines - 1) * lineHeight + (face.ascent() - face.descent()) * size : 0;
  e.height = block;
  float top = box.y + box.height;  // y up: the box's top edge
  // With y = 0, a box 100 high and a block of 40, top is 70 and the text covers 30 to 70.
  if (o.valign == VAlign::Middle) top = box.y + (box.height + block) * 0.5f;
  if (o.valign == VAlign::Bottom) top = box.y + block;
  float baseline = top - face.ascent() * size;
  for (const Line& line : lines_) {
    const float w = line.width * size;
    float pen = box.x;
    if (o.align == HAlign::Centre) pen = box.x + (box.width - w) * 0.5f;
    if (o.align == HAlign::Right) pen = box.x + box.width - w;
    for (int i = line.first; i < line.end; ++i) {
      const Glyph& g = face.glyph(codes_[static_cast<size_t>(i)]);
      // A glyph without width gets no quad but still moves the pen.
      if (g.x1 > g.x0) {
        out.push_back(
            {pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size, baseline + g.y1 * size, g.u0, g.v0, g.u1, g.v1});
      }
      // The last glyph of a line takes its plain advance, as its neighbour in codes_ is not drawn
      // beside it.
      pen += (i + 1 < line.end ? advanceOf(face, i) : g.advance) * size;
    }
    baseline -= lineHeight;
  }
  return e;
}

}  // namespace engine::render
