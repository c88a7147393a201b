// Text layout with the real fonts: wrapping keeps every letter inside the box, the
// alignments put the text where they say, line breaks and long words behave, and
// shrinking makes a too-long label fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine::render {
namespace {

// Bakes the fonts once for the suite and lays text out through lay(), which keeps the placed quads
// and the final size for bounds() to measure. So bounds() speaks of the latest lay() and has to be
// called after it. The tests weigh what the layout reports about itself against where the letters
// really ended up. Heights grow upwards: box.y is the bottom edge and box.y + box.height the top.
// Decoding of UTF-8 is tested apart, without a font.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas_ = new FontAtlas();
    const RendererOptions defaults;
    ASSERT_TRUE(atlas_->bake(defaults.regularFont, defaults.boldFont, {})) << "the DejaVu fonts are not installed";
  }
  static void TearDownTestSuite() { delete atlas_; }

  struct Bounds {
    // Starts reversed, so the first glyph sets all four edges; with nothing placed the bounds stay
    // reversed.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  };
  // Where the letters' outlines reach: the quads carry the distance field's margin too.
  Bounds bounds() const {
    const FontFace& face = atlas_->face(false);
    // Scales the field's range from the baked size to the size drawn. A range of 4 baked at 32,
    // for example, gives a margin of 4 / 32 * 40 = 5 at size 40, which comes off each side of a
    // quad.
    const float margin = face.fieldRange() / face.bakedEm() * size_;
    Bounds b;
    for (const PlacedGlyph& g : placed_) {
      b.left = std::min(b.left, g.x0 + margin);
      b.right = std::max(b.right, g.x1 - margin);
      b.bottom = std::min(b.bottom, g.y0 + margin);
      b.top = std::max(b.top, g.y1 - margin);
    }
    return b;
  }
  TextExtent lay(std::string_view text, TextBox box, TextOptions o) {
    placed_.clear();
    const TextExtent e = layout_.layout(atlas_->face(false), text, box, o, placed_);
    // Taken from the result rather than the options, because shrinking may have lowered it and the
    // margin has to match the quads.
    size_ = e.size;
    return e;
  }

  static FontAtlas* atlas_;
  TextLayout layout_;
  std::vector<PlacedGlyph> placed_;
  float size_ = 0;
};

FontAtlas* TextLayoutTest::atlas_ = nullptr;

constexpr const char* kSentence = "Collect every coin on the way to earn all three stars before the light runs out";

TEST_F(TextLayoutTest, WrappingKeepsEveryLetterInsideTheBoxWidth) {
  const TextBox box{100, 200, 400, 600};
  TextOptions o;
  o.size = 40;
  o.align = HAlign::Left;
  const TextExtent e = lay(kSentence, box, o);
  EXPECT_GT(e.lines, 2);
  const Bounds b = bounds();
  // Two units of slack allow for outlines that reach slightly past their advance; the reported
  // width below gets none.
  EXPECT_GE(b.left, box.x - 2);
  EXPECT_LE(b.right, box.x + box.width + 2);
  EXPECT_LE(e.width, box.width);
  // Every letter but the spaces is placed.
  const auto letters =
      static_cast<size_t>(std::count_if(kSentence, kSentence + std::string(kSentence).size(), [](char c) { return c != ' '; }));
  // Fewer quads would mean a letter lost at a line break, more would mean one placed twice.
  EXPECT_EQ(placed_.size(), letters);
}

TEST_F(TextLayoutTest, WithoutWrappingTheTextStaysOnOneLine) {
  TextOptions o;
  o.wrap = false;
  const TextExtent e = lay(kSentence, {0, 0, 300, 100}, o);
  EXPECT_EQ(e.lines, 1);
  // The reported width is that of the whole line and is not cut off at the box.
  EXPECT_GT(e.width, 300);
}

struct AlignCase {
  HAlign h;
  VAlign v;
  const char* name;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInTheBox) {
  const TextBox box{200, 100, 800, 300};
  const AlignCase cases[] = {
      {HAlign::Left, VAlign::Top, "left top"},
      {HAlign::Centre, VAlign::Middle, "centre middle"},
      {HAlign::Right, VAlign::Bottom, "right bottom"},
      {HAlign::Centre, VAlign::Top, "centre top"},
  };
  for (const AlignCase& c : cases) {
    TextOptions o;
    o.size = 50;
    o.align = c.h;
    o.valign = c.v;
    lay("PLAY LEVEL", box, o);
    const Bounds b = bounds();
    const float slack = 0.12f * o.size;  // side bearings and the space above capitals
    switch (c.h) {
      case HAlign::Left: EXPECT_NEAR(b.left, box.x, slack) << c.name; break;
      case HAlign::Centre: EXPECT_NEAR((b.left + b.right) * 0.5f, box.x + box.width * 0.5f, slack) << c.name; break;
      case HAlign::Right: EXPECT_NEAR(b.right, box.x + box.width, slack) << c.name; break;
    }
    // At 400 for this box. With size 50, text at the top has to end above 380 and not pass 400,
    // and text at the bottom has to begin from 100 up to just below 120.
    const float top = box.y + box.height;
    switch (c.v) {
      case VAlign::Top:
        EXPECT_LE(b.top, top) << c.name;
        EXPECT_GT(b.top, top - 0.4f * o.size) << c.name;
        break;
      // Looser than the sideways check: capitals have nothing below the baseline, so their middle
      // is not the middle of the line.
      case VAlign::Middle: EXPECT_NEAR((b.top + b.bottom) * 0.5f, box.y + box.height * 0.5f, 0.25f * o.size) << c.name; break;
      case VAlign::Bottom:
        EXPECT_GE(b.bottom, box.y) << c.name;
        EXPECT_LT(b.bottom, box.y + 0.4f * o.size) << c.name;
        break;
    }
  }
}

TEST_F(TextLayoutTest, LineBreaksAndLongWords) {
  TextOptions o;
  o.size = 30;
  // The empty line between the two breaks counts. In the next check a break at the very end opens
  // one more line, though nothing stands on it.
  EXPECT_EQ(lay("ONE\nTWO\n\nFOUR", {0, 0, 1000, 400}, o).lines, 4);
  EXPECT_EQ(lay("ENDS WITH A BREAK\n", {0, 0, 1000, 400}, o).lines, 2);
  // A word wider than the box breaks between letters instead of running out of it.
  const TextBox narrow{0, 0, 120, 400};
  // There is no space to wrap at, so more than two lines can only come from breaks inside the
  // word.
  const TextExtent e = lay("Unbreakablewordforsure", narrow, o);
  EXPECT_GT(e.lines, 2);
  EXPECT_LE(bounds().right, narrow.width + 2);
}

TEST_F(TextLayoutTest, ShrinkToFitLowersTheSizeUntilTheTextFits) {
  const TextBox box{0, 0, 320, 90};
  TextOptions o;
  o.size = 60;
  o.shrinkToFit = true;
  // Wrapping is on by default, so a smaller size may also change the number of lines; height and
  // width are therefore both checked on the final result.
  const TextExtent e = lay("WATCH A VIDEO TO REVIVE", box, o);
  EXPECT_LT(e.size, 60);
  EXPECT_GE(e.size, 30);
  EXPECT_LE(e.height, box.height + 0.5f);
  EXPECT_LE(e.width, box.width + 0.5f);
  // A label that already fits keeps its size.
  EXPECT_FLOAT_EQ(lay("OK", box, o).size, 60);
}

TEST_F(TextLayoutTest, MeasureAgreesWithLayout) {
  TextOptions o;
  o.size = 36;
  const TextExtent laid = lay(kSentence, {0, 0, 500, 800}, o);
  // Takes a size and a width instead of a box and options, and places no glyphs. It has to agree
  // with layout(), or a box sized by it would not suit the text laid out in it.
  const TextExtent measured = layout_.measure(atlas_->face(false), kSentence, 36, 500);
  EXPECT_EQ(laid.lines, measured.lines);
  EXPECT_FLOAT_EQ(laid.width, measured.width);
}

TEST_F(TextLayoutTest, LettersOutsideTheFontDrawAsAQuestionMark) {
  const FontFace& face = atlas_->face(false);
  EXPECT_TRUE(face.glyph(0xE9).present) << "é is baked";
  // Compares addresses, so the fallback has to be the font's own question mark entry and not a
  // copy of it.
  EXPECT_EQ(&face.glyph(0x4E2D), &face.glyph('?'));
}

struct Utf8Case {
  const char* bytes;
  std::vector<std::uint32_t> codes;
};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  // C3 A9 joins the low bits 3 and 0x29 into 3 * 64 + 41 = 0xE9. In the sequence cut short inside,
  // both bytes get a replacement of their own and the X after them survives. The last string is
  // split in two because a hex escape would otherwise take the letter a as a further digit.
  const Utf8Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                    // cut short at the end
      {"\xE2\x82X", {0xFFFD, 0xFFFD, 'X'}},  // cut short inside
      {"\xFF"
       "a",
       {0xFFFD, 'a'}},
  };
  // Shared by all cases without being cleared, so decodeUtf8 has to replace what it holds rather
  // than add to it.
  std::vector<std::uint32_t> out;
  for (const Utf8Case& c : cases) {
    decodeUtf8(c.bytes, out);
    EXPECT_EQ(out, c.codes) << c.bytes;
  }
}

}  // namespace
}  // namespace engine::render
