// The 2D layer over the 3D scene: panels, buttons, pictures with fill amounts, and text,
// in reference pixels of a 1920 x 1080 canvas scaled to the window by its height (no
// letterbox: a wider window has a wider canvas, see referenceWidth()). Rectangles give
// their bottom-left corner, y up. Everything queued between begin() and draw() is drawn
// in order, in a call per run of quads of one kind.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/render/icon_pictures.h"
#include "engine/render/shader_program.h"
#include "engine/render/text_layout.h"
#include "platform/math.h"

namespace engine::render {

inline constexpr float kReferenceHeight = 1080;
inline constexpr float kReferenceWidth = 1920;

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

enum class ButtonLook : std::uint8_t { Normal, Highlighted, Pressed, Disabled };
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial };  // radial: from 12 o'clock, clockwise

struct PanelStyle {
  kv::Colour colour{0.08f, 0.09f, 0.13f, 0.92f};
  kv::Colour colourBottom{0, 0, 0, -1};  // alpha < 0: same as `colour`
  float radius = 24;
  kv::Colour border{1, 1, 1, 0.08f};
  float borderWidth = 2;
  float shadow = 24;  // soft shadow reach; 0: none
};

struct TextStyle {
  float size = 40;  // em size, reference pixels
  kv::Colour colour = kv::Colour::white();
  HAlign align = HAlign::Centre;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  bool bold = false;
  bool shrinkToFit = false;
  kv::Colour shadow{0, 0, 0, 0};   // alpha 0: no drop shadow
  kv::Colour outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 3;          // reference pixels
};

class UiLayer {
 public:
  explicit UiLayer(int maxQuads = 16384);
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  bool build(const GlFunctions& gl, const LogSink& log, const std::string& regularFont, const std::string& boldFont,
             const std::string& fontCache = {}, const std::string& pictureBake = {});
  bool settle();  // the shaders build (see ShaderProgram::start)
  bool picturesFromBake() const { return picturesFromBake_; }
  // The atlases' smaller levels, for text and pictures drawn below their size. build() leaves
  // them out so that a start can show its first frame first: until this, the atlases are
  // sampled at their own size.
  void addMipLevels();

  void begin(int pixelWidth, int pixelHeight);
  float scale() const { return scale_; }                    // window pixels per reference pixel
  float referenceWidth() const { return referenceWidth_; }  // 1920 on a 16:9 window
  const FontAtlas& fonts() const { return fonts_; }

  void rect(const UiRect& r, kv::Colour colour, float radius = 0);
  void gradient(const UiRect& r, kv::Colour top, kv::Colour bottom, float radius = 0);
  void shadow(const UiRect& r, kv::Colour colour, float radius, float reach);
  void panel(const UiRect& r, const PanelStyle& style);
  void button(const UiRect& r, kv::Colour colour, ButtonLook look, float radius = 28);
  // False, and nothing drawn, for a picture name that is not built in (logged once).
  bool image(const UiRect& r, std::string_view picture, kv::Colour tint = kv::Colour::white(), float fill = 1,
             FillMethod method = FillMethod::None);
  TextExtent text(const UiRect& box, std::string_view text, const TextStyle& style);
  TextExtent measureText(std::string_view text, const TextStyle& style, float wrapWidth);

  // Later drawing is cut to `r` until clearClip().
  void setClip(const UiRect& r);
  void clearClip();

  bool hasPicture(std::string_view name) const { return pictures_.find(name) != nullptr; }
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

  // Draws the queue over whatever the window's framebuffer holds.
  void draw();

 private:
  struct Vertex {
    float x, y;    // window pixels
    float u, v;    // atlas coordinates; for rectangles the half size in pixels
    float lx, ly;  // rectangles: pixels from the centre; pictures: 0..1 across
    std::uint8_t colour[4];
    float kind, a, b, c;  // what to draw and its parameters
  };
  static constexpr int kKinds = 3;  // rounded rectangle, text, picture
  struct Batch {
    int firstQuad = 0, quads = 0;
    int kind = -1;
    bool clipped = false;
    int clip[4] = {};
  };
  bool reserveQuad();
  void quad(const Vertex& bottomLeft, const Vertex& topRight, const std::uint8_t top[4], const std::uint8_t bottom[4]);
  void roundedRect(const UiRect& r, kv::Colour top, kv::Colour bottom, float radius, float softness);
  void glyphs(const std::vector<PlacedGlyph>& placed, float dx, float dy, kv::Colour colour, float threshold);
  void newBatch();

  const GlFunctions* gl_ = nullptr;
  LogSink log_;
  ShaderProgram programs_[kKinds];
  GLint screen_[kKinds] = {-1, -1, -1}, sampler_[kKinds] = {-1, -1, -1};
  GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0, pictureTexture_ = 0;
  FontAtlas fonts_;
  PictureAtlas pictures_;
  bool picturesFromBake_ = false;
  bool mipsMissing_ = false;
  TextLayout layout_;
  std::vector<PlacedGlyph> placed_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<std::string> unknownPictures_;
  int maxQuads_;
  bool overflowLogged_ = false;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  float scale_ = 1, referenceWidth_ = kReferenceWidth;
};

}  // namespace engine::render
