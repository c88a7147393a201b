// Lays a text out in a box: explicit line breaks, word wrapping at the box's width (a
// word longer than the box breaks between letters), horizontal and vertical alignment,
// and optional shrinking until it fits. Works in reference pixels, y up, without GL.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/font_atlas.h"

namespace engine::render {

enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextBox {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
};

struct TextOptions {
  float size = 36;  // em size in reference pixels
  HAlign align = HAlign::Centre;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  bool shrinkToFit = false;  // lower the size, down to half, until the text fits the box
  float lineSpacing = 1;     // multiple of the face's line height
};

struct PlacedGlyph {
  float x0, y0, x1, y1;  // reference pixels
  float u0, v0, u1, v1;
};

struct TextExtent {
  float width = 0, height = 0;
  int lines = 0;
  float size = 0;  // the size used, after any shrinking
};

class TextLayout {
 public:
  TextLayout();
  // Appends the text's glyph quads to `out`; returns what the laid-out text covers.
  TextExtent layout(const FontFace& face, std::string_view text, const TextBox& box, const TextOptions& options,
                    std::vector<PlacedGlyph>& out);
  // Size of the text as it would be laid out in a box of `wrapWidth` (0: no wrapping).
  TextExtent measure(const FontFace& face, std::string_view text, float size, float wrapWidth);

 private:
  struct Line {
    int first, end;  // code point range
    float width;     // in em
  };
  void decode(std::string_view text);
  void breakLines(const FontFace& face, float maxWidthEm);
  float advanceOf(const FontFace& face, int i) const;

  std::vector<std::uint32_t> codes_;  // reused between calls
  std::vector<Line> lines_;
};

// Decodes UTF-8; malformed bytes become U+FFFD. Exposed for tests.
void decodeUtf8(std::string_view text, std::vector<std::uint32_t>& out);

}  // namespace engine::render
