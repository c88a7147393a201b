/*
 * Collects a frame's rectangles, pictures and letters as textured quads and draws them in the
 * order they were added, so later ones cover earlier ones. The shape calls convert reference units
 * to pixels and end in quad, which fills vertices_ and groups neighbouring quads of one kind and
 * clip into batches_; draw then uploads the vertices and issues one call per batch. The order is
 * build once, settle until it returns true, then for each frame begin, the shapes and draw. GL
 * calls are made on the calling thread, so its context must be current there.
 */
#include "engine/render/ui_layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <vector>

#include "engine/render/bake_launch.h"
#include "engine/render/texture_mips.h"

namespace engine::render {

namespace {

// The same numbers serve as the KIND of each shader, the index into programs_ and the kind stored
// in every vertex, so they must change together.
constexpr float kRect = 0, kText = 1, kPicture = 2;

// Positions arrive in pixels from the bottom left and are mapped to -1..1: x = 480 on a screen
// 1920 wide gives -0.5. The parameters are flat because all four corners of a quad carry the same
// ones.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_params;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_colour;
flat out vec4 v_params;
void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_colour = a_colour;
  v_params = a_params;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program per kind of quad (KIND 0: rounded rectangle, 1: text, 2: picture), so a
// panel's pixels pay for no texture look-ups and a letter's for no rectangle.
constexpr const char* kFragmentShader = R"(
in vec2 v_uv;
in vec2 v_local;
in vec4 v_colour;
flat in vec4 v_params;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
  vec4 base = vec4(v_colour.rgb * v_colour.a, v_colour.a);
#if KIND == 0
  vec2 halfSize = v_uv;
  float r = min(v_params.y, min(halfSize.x, halfSize.y));
  vec2 q = abs(v_local) - halfSize + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float soft = v_params.z;
  float coverage = soft > 1.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
  o_colour = base * coverage;
#elif KIND == 1
  float field = texture(u_texture, v_uv).r + v_params.y;
  float w = max(fwidth(field) * 0.75, 1e-4);
  o_colour = base * smoothstep(0.5 - w, 0.5 + w, field);
#else
  vec4 t = texture(u_texture, v_uv);
  float fill = v_params.y;
  float method = v_params.z;
  float keep = 1.0;
  if (method > 0.5 && method < 1.5) {
    keep = clamp((fill - v_local.x) / max(fwidth(v_local.x), 1e-4) + 0.5, 0.0, 1.0);
  } else if (method > 1.5 && method < 2.5) {
    keep = clamp((fill - v_local.y) / max(fwidth(v_local.y), 1e-4) + 0.5, 0.0, 1.0);
  } else if (method > 2.5) {
    vec2 d = v_local - 0.5;
    float turn = atan(d.x, d.y) / 6.2831853;
    turn = turn < 0.0 ? turn + 1.0 : turn;
    float edge = max(fwidth(turn), 1e-4);
    keep = fill >= 1.0 ? 1.0 : clamp((fill - turn) / edge + 0.5, 0.0, 1.0);
  }
  o_colour = t * v_colour * keep;
#endif
}
)";

// Clamping comes first because scaled can push a channel above 1, which would not fit a byte.
// Adding 0.5 rounds to nearest, so 0.5 becomes 128.
void toBytes(kv::Colour c, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
  out[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
  out[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
  out[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Alpha is kept, so a lighter or darker shade is no more or less transparent.
kv::Colour scaled(kv::Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Brightness is squeezed into a narrow band, so black gives 0.25 and white 0.6: even very dark or
// bright buttons turn a middling grey. Blue is raised slightly and alpha lowered.
kv::Colour greyed(kv::Colour c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const float g = 0.25f + 0.35f * l;
  return {g, g, g * 1.05f, c.a * 0.7f};
}

// The image itself, sampled without mip levels until addMipLevels.
GLuint makeTexture(const GlFunctions& gl, GLint internal, GLenum format, int w, int h, const std::uint8_t* pixels) {
  GLuint t = 0;
  gl.GenTextures(1, &t);
  gl.BindTexture(GL_TEXTURE_2D, t);
  // Rows are packed without padding. GL's default alignment of 4 would misread one-byte pixels
  // whenever the width is not a multiple of 4.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  // GL's default minifying filter needs mip levels, and a texture without them would count as
  // incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void addMips(const GlFunctions& gl, GLuint t, GLint internal, GLenum format, int w, int h, const std::uint8_t* pixels,
             int channels) {
  gl.BindTexture(GL_TEXTURE_2D, t);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<MipLevel> mips = mipChain(pixels, w, h, channels);
  // mips[0] is level 1, as level 0 was uploaded by makeTexture.
  for (std::size_t i = 0; i < mips.size(); ++i)
    gl.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), internal, mips[i].width, mips[i].height, 0, format, GL_UNSIGNED_BYTE,
                  mips[i].pixels.data());
  // Switched only once the levels down to 1x1 are in place, since this filter needs the full
  // chain.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl.BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

// The cap comes from the 16-bit indices: 16384 quads have 65536 vertices, numbered up to 65535.
UiLayer::UiLayer(int maxQuads) : maxQuads_(std::clamp(maxQuads, 1, 16384)) {
  vertices_.reserve(static_cast<size_t>(maxQuads_) * 4);
  batches_.reserve(256);
  placed_.reserve(512);
}

// gl_ stays null until build, so a layer that was never built makes no GL calls here.
UiLayer::~UiLayer() {
  if (gl_ == nullptr) return;
  gl_->DeleteVertexArrays(1, &vertexArray_);
  gl_->DeleteBuffers(1, &vertexBuffer_);
  gl_->DeleteBuffers(1, &indexBuffer_);
  gl_->DeleteTextures(1, &fontTexture_);
  gl_->DeleteTextures(1, &pictureTexture_);
}

// Programs are only started here; settle finishes them and looks up their uniforms. The result is
// true even when no font could be baked.
bool UiLayer::build(const GlFunctions& gl, const LogSink& log, const std::string& regularFont, const std::string& boldFont,
                    const std::string& fontCache, const std::string& pictureBake) {
  gl_ = &gl;
  log_ = log;
  const char* defines[kKinds] = {"#define KIND 0\n", "#define KIND 1\n", "#define KIND 2\n"};
  for (int k = 0; k < kKinds; ++k) programs_[k].start(gl, log, "ui", kVertexShader, kFragmentShader, defines[k]);
  // The pictures are painted while the fonts bake, unless the build painted them already.
  std::optional<PictureAtlas> baked = pictureBake.empty() ? std::nullopt : readPictures(pictureBake, log);
  picturesFromBake_ = baked.has_value();
  std::future<PictureAtlas> painting;
  if (!baked) painting = std::async(kBakeLaunch, [] { return paintPictures(); });
  fonts_.bake(regularFont, boldFont, log, fontCache);  // without fonts the rest of the UI still draws
  // get waits for the painting, and passes on an exception thrown there. Both atlases must be
  // complete before their pixels are uploaded below.
  pictures_ = baked ? std::move(*baked) : painting.get();
  fontTexture_ = makeTexture(gl, GL_R8, GL_RED, FontAtlas::kWidth, FontAtlas::kHeight, fonts_.pixels().data());
  pictureTexture_ = makeTexture(gl, GL_RGBA8, GL_RGBA, pictures_.width, pictures_.height, pictures_.rgba.data());
  mipsMissing_ = true;

  gl.GenVertexArrays(1, &vertexArray_);
  gl.BindVertexArray(vertexArray_);
  gl.GenBuffers(1, &vertexBuffer_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Reserves room for the largest frame; draw fills it.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * maxQuads_ * 4, nullptr, GL_STREAM_DRAW);
  std::vector<std::uint16_t> indices;
  indices.reserve(static_cast<size_t>(maxQuads_) * 6);
  for (int q = 0; q < maxQuads_; ++q) {
    const auto b = static_cast<std::uint16_t>(q * 4);
    // Two triangles share the diagonal from bottom left to top right, so quad 1 uses 4, 5, 6 and
    // 4, 6, 7. The pattern never changes, which is why the indices are uploaded once.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(b + k));
  }
  gl.GenBuffers(1, &indexBuffer_);
  // The vertex array remembers this binding, so it must be made while vertexArray_ is bound; draw
  // then needs only the vertex array.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, lx)));
  gl.EnableVertexAttribArray(3);
  // Normalised, so the shader sees the colour bytes as 0..1.
  gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, colour)));
  gl.EnableVertexAttribArray(4);
  // Four floats read in one go from kind onwards: the shader finds the kind in x, a in y and b in
  // z, so these fields must stay next to each other in Vertex.
  gl.VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, kind)));
  gl.BindVertexArray(0);
  return true;
}

// Works from the atlas pixels still held by fonts_ and pictures_. The flag makes later calls
// return at once, and before build there is nothing to do.
void UiLayer::addMipLevels() {
  if (!mipsMissing_ || gl_ == nullptr) return;
  mipsMissing_ = false;
  addMips(*gl_, fontTexture_, GL_R8, GL_RED, FontAtlas::kWidth, FontAtlas::kHeight, fonts_.pixels().data(), 1);
  addMips(*gl_, pictureTexture_, GL_RGBA8, GL_RGBA, pictures_.width, pictures_.height, pictures_.rgba.data(), 4);
}

// Stops at the first program that doesn't settle, and the next call starts again from the first.
// Uniform locations are asked for only after that, as they exist only in a linked program.
bool UiLayer::settle() {
  for (int k = 0; k < kKinds; ++k) {
    if (!programs_[k].settle()) return false;
    screen_[k] = programs_[k].uniform("u_screen");
    sampler_[k] = programs_[k].uniform("u_texture");
  }
  return true;
}

// scale_ is pixels per reference unit, taken from the height alone: a window twice
// kReferenceHeight high gives 2, and a wider one only gains reference width. Sizes of 0 are raised
// to 1 to keep the divisions valid.
void UiLayer::begin(int pixelWidth, int pixelHeight) {
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
  scale_ = static_cast<float>(pixelHeight_) / kReferenceHeight;
  referenceWidth_ = static_cast<float>(pixelWidth_) / scale_;
  vertices_.clear();
  batches_.clear();
  // quad reads batches_.back() without a check, so there must be a batch before the first shape.
  batches_.push_back({});
}

// The new batch keeps the current clip, so a change of kind inside a clipped area stays clipped.
// An empty predecessor is dropped, but only after its clip has been copied.
void UiLayer::newBatch() {
  Batch next;
  next.firstQuad = quadCount();
  if (!batches_.empty()) {
    next.clipped = batches_.back().clipped;
    std::copy_n(batches_.back().clip, 4, next.clip);
    if (batches_.back().quads == 0) batches_.pop_back();
  }
  batches_.push_back(next);
}

// Replaces the current clip instead of intersecting with it. With scale_ 1.5, x = 5 and width = 11
// become 7 and 17: the origin rounds down and the size up. Negative sizes become 0, as glScissor
// rejects them.
void UiLayer::setClip(const UiRect& r) {
  newBatch();
  Batch& b = batches_.back();
  // Matches no kind, so the next quad sets its own on this still empty batch.
  b.kind = -1;
  b.clipped = true;
  b.clip[0] = static_cast<int>(std::floor(r.x * scale_));
  b.clip[1] = static_cast<int>(std::floor(r.y * scale_));
  b.clip[2] = std::max(0, static_cast<int>(std::ceil(r.width * scale_)));
  b.clip[3] = std::max(0, static_cast<int>(std::ceil(r.height * scale_)));
}

void UiLayer::clearClip() {
  newBatch();
  batches_.back().clipped = false;
  batches_.back().kind = -1;
}

// begin doesn't reset overflowLogged_, so a UI that overflows in every frame is logged once only.
bool UiLayer::reserveQuad() {
  if (quadCount() < maxQuads_) return true;
  if (!overflowLogged_) {
    writeLog(log_, "render: more than " + std::to_string(maxQuads_) + " UI quads in one frame; the rest are not drawn");
    overflowLogged_ = true;
  }
  return false;
}

// lo supplies the kind and parameters for all four corners; hi gives only position, texture and
// local coordinates. The corners must be pushed in the order the index pattern in build expects.
void UiLayer::quad(const Vertex& lo, const Vertex& hi, const std::uint8_t top[4], const std::uint8_t bottom[4]) {
  if (!reserveQuad()) return;
  // A change of kind starts a new run, drawn with that kind's program.
  const int kind = static_cast<int>(lo.kind);
  if (batches_.back().kind != kind) {
    // An empty batch is simply given the new kind; only one that already holds quads needs a
    // successor.
    if (batches_.back().quads > 0) newBatch();
    batches_.back().kind = kind;
  }
  Vertex v = lo;
  std::copy_n(bottom, 4, v.colour);
  vertices_.push_back(v);  // bottom left
  v.x = hi.x;
  v.u = hi.u;
  v.lx = hi.lx;
  vertices_.push_back(v);  // bottom right
  v.y = hi.y;
  v.v = hi.v;
  v.ly = hi.ly;
  std::copy_n(top, 4, v.colour);
  vertices_.push_back(v);  // top right
  v.x = lo.x;
  v.u = lo.u;
  v.lx = lo.lx;
  vertices_.push_back(v);  // top left
  ++batches_.back().quads;
}

// The shader works out each pixel's distance to the rounded outline, so one quad is enough for any
// radius. A 100 x 40 rectangle at scale 1 has half sizes 50 and 20, and its quad reaches 51 and 21
// from the centre to leave room for the smoothed edge.
void UiLayer::roundedRect(const UiRect& r, kv::Colour top, kv::Colour bottom, float radius, float softness) {
  if (r.width <= 0 || r.height <= 0) return;
  const float s = scale_;
  const float hw = r.width * s * 0.5f, hh = r.height * s * 0.5f;
  const float cx = (r.x + r.width * 0.5f) * s, cy = (r.y + r.height * 0.5f) * s;
  const float grow = softness * s + 1;  // room for the soft edge and anti-aliasing
  Vertex lo{}, hi{};
  lo.x = cx - hw - grow;
  lo.y = cy - hh - grow;
  hi.x = cx + hw + grow;
  hi.y = cy + hh + grow;
  // Rectangles have no texture, so u and v carry the half size, equal at all corners, while lx and
  // ly run across the quad as pixel offsets from the centre.
  lo.u = hi.u = hw;
  lo.v = hi.v = hh;
  lo.lx = -hw - grow;
  lo.ly = -hh - grow;
  hi.lx = hw + grow;
  hi.ly = hh + grow;
  lo.kind = hi.kind = kRect;
  // The shader limits the radius to the shorter half side, so a very large one gives fully round
  // ends.
  lo.a = hi.a = std::max(radius, 0.0f) * s;
  // Above 1 pixel the shader fades the edge over this distance on both sides of the outline;
  // otherwise the edge is one pixel wide.
  lo.b = hi.b = softness * s;
  std::uint8_t t[4], b[4];
  toBytes(top, t);
  toBytes(bottom, b);
  quad(lo, hi, t, b);
}

void UiLayer::rect(const UiRect& r, kv::Colour colour, float radius) { roundedRect(r, colour, colour, radius, 0); }

void UiLayer::gradient(const UiRect& r, kv::Colour top, kv::Colour bottom, float radius) {
  roundedRect(r, top, bottom, radius, 0);
}

void UiLayer::shadow(const UiRect& r, kv::Colour colour, float radius, float reach) {
  roundedRect(r, colour, colour, radius, std::max(reach, 0.0f));
}

void UiLayer::panel(const UiRect& r, const PanelStyle& p) {
  if (p.shadow > 0) {
    // y points up, so subtracting moves the shadow down.
    shadow({r.x, r.y - p.shadow * 0.3f, r.width, r.height}, {0, 0, 0, 0.55f * p.colour.a}, p.radius, p.shadow);
  }
  // A negative alpha means that no second colour was set, and the panel is then plain.
  const kv::Colour bottom = p.colourBottom.a < 0 ? p.colour : p.colourBottom;
  const float bw = std::max(p.borderWidth, 0.0f);
  if (bw > 0 && p.border.a > 0) {
    rect(r, p.border, p.radius);
    // The border is a full rectangle with the fill laid over it, so a translucent fill lets the
    // border colour through. Taking the border width off the radius keeps both curves parallel: 12
    // with a border of 3 gives 9. If the border leaves no room inside, roundedRect skips the fill.
    gradient({r.x + bw, r.y + bw, r.width - 2 * bw, r.height - 2 * bw}, p.colour, bottom, std::max(p.radius - bw, 0.0f));
  } else {
    gradient(r, p.colour, bottom, p.radius);
  }
}

// Layers go from back to front: shadow, edge, face, gloss. Pressing lowers the face by 5 and cuts
// lift from 8 to 2, so the visible edge shrinks from 4.8 to 1.2 units; a disabled button has
// neither shadow, edge nor gloss.
void UiLayer::button(const UiRect& r, kv::Colour colour, ButtonLook look, float radius) {
  UiRect body = r;
  kv::Colour c = colour;
  float lift = 8;
  switch (look) {
    case ButtonLook::Normal: break;
    case ButtonLook::Highlighted: c = scaled(colour, 1.12f); break;
    case ButtonLook::Pressed:
      c = scaled(colour, 0.78f);
      lift = 2;
      body.y -= 5;
      break;
    case ButtonLook::Disabled:
      c = greyed(colour);
      lift = 0;
      break;
  }
  if (lift > 0) {
    shadow({body.x, body.y - lift, body.width, body.height}, {0, 0, 0, 0.45f * c.a}, radius, 10);
    // The button's edge below its face gives it depth.
    rect({body.x, body.y - lift * 0.6f, body.width, body.height}, scaled(c, 0.55f), radius);
  }
  gradient(body, scaled(c, 1.18f), scaled(c, 0.86f), radius);
  if (look != ButtonLook::Disabled) {
    // Keeps the gloss clear of the rounded corners: radius 20 and height 50 give min(10, 10) = 10.
    // It covers 52% to 92% of the height and fades out downwards.
    const float inset = std::min(radius * 0.5f, body.height * 0.2f);
    gradient({body.x + inset, body.y + body.height * 0.52f, body.width - 2 * inset, body.height * 0.4f}, {1, 1, 1, 0.22f * c.a},
             {1, 1, 1, 0.0f}, std::max(radius - inset, 0.0f));
  }
}

// False means only that the name is unknown, which is logged once per name and not in every frame.
bool UiLayer::image(const UiRect& r, std::string_view picture, kv::Colour tint, float fill, FillMethod method) {
  const PictureSlot* slot = pictures_.find(picture);
  if (slot == nullptr) {
    if (std::find(unknownPictures_.begin(), unknownPictures_.end(), picture) == unknownPictures_.end()) {
      unknownPictures_.emplace_back(picture);
      writeLog(log_, "render: no built-in picture named '" + std::string(picture) + "'");
    }
    return false;
  }
  // The picture exists but none of it would show, so this counts as success without using up a
  // quad.
  if (method != FillMethod::None && fill <= 0) return true;
  const float s = scale_;
  Vertex lo{}, hi{};
  lo.x = r.x * s;
  lo.y = r.y * s;
  hi.x = (r.x + r.width) * s;
  hi.y = (r.y + r.height) * s;
  lo.u = slot->u0;
  lo.v = slot->v0;
  hi.u = slot->u1;
  hi.v = slot->v1;
  // Local coordinates run 0..1 across the picture whatever its place in the atlas, so the shader
  // can compare them with fill, or turn them into an angle that grows clockwise from the top.
  lo.lx = 0;
  lo.ly = 0;
  hi.lx = 1;
  hi.ly = 1;
  lo.kind = hi.kind = kPicture;
  lo.a = hi.a = std::clamp(fill, 0.0f, 1.0f);
  lo.b = hi.b = static_cast<float>(method);
  std::uint8_t c[4];
  toBytes(tint, c);
  quad(lo, hi, c, c);
  return true;
}

// threshold is added to the distance field before the shader compares it with 0.5, so a larger
// value moves the outline outwards. The same placed glyphs can thus give thin and thick letters.
void UiLayer::glyphs(const std::vector<PlacedGlyph>& placed, float dx, float dy, kv::Colour colour, float threshold) {
  const float s = scale_;
  std::uint8_t c[4];
  toBytes(colour, c);
  for (const PlacedGlyph& g : placed) {
    Vertex lo{}, hi{};
    lo.x = (g.x0 + dx) * s;
    lo.y = (g.y0 + dy) * s;
    hi.x = (g.x1 + dx) * s;
    hi.y = (g.y1 + dy) * s;
    lo.u = g.u0;
    lo.v = g.v0;
    hi.u = g.u1;
    hi.v = g.v1;
    lo.kind = hi.kind = kText;
    lo.a = hi.a = threshold;
    quad(lo, hi, c, c);
  }
}

TextExtent UiLayer::text(const UiRect& box, std::string_view text, const TextStyle& style) {
  const FontFace& face = fonts_.face(style.bold);
  // layout appends, so the glyphs of the previous text must go first.
  placed_.clear();
  const TextExtent e = layout_.layout(face, text, {box.x, box.y, box.width, box.height},
                                      {style.size, style.align, style.valign, style.wrap, style.shrinkToFit, 1}, placed_);
  // How far the field's values move per reference pixel at this size.
  const float perPixel = face.bakedEm() / std::max(e.size, 1.0f) * (128.0f / face.fieldRange()) / 255.0f;
  if (style.shadow.a > 0) {
    // At size 50 the shadow lies 3 units down and 1.5 to the right.
    const float off = std::max(2.0f, e.size * 0.06f);
    glyphs(placed_, off * 0.5f, -off, style.shadow, std::min(0.08f, perPixel));
  }
  if (style.outline.a > 0 && style.outlineWidth > 0) {
    // In the example above a width of 3 adds 0.376, while 4 would add 0.5 and is held at 0.42. At
    // 0.5 even an empty field would reach the shader's limit and the whole quad would fill. The
    // letters are drawn last, over the outline's inner part.
    glyphs(placed_, 0, 0, style.outline, std::min(0.42f, perPixel * style.outlineWidth));
  }
  glyphs(placed_, 0, 0, style.colour, 0);
  return e;
}

// The size has the same minimum of 1 as in layout, but shrinkToFit is not applied.
TextExtent UiLayer::measureText(std::string_view text, const TextStyle& style, float wrapWidth) {
  return layout_.measure(fonts_.face(style.bold), text, std::max(style.size, 1.0f), style.wrap ? wrapWidth : 0);
}

// Leaves vertices_ and batches_ as they are; begin empties them for the next frame.
void UiLayer::draw() {
  if (vertices_.empty() || gl_ == nullptr) return;
  const GlFunctions& gl = *gl_;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.Viewport(0, 0, pixelWidth_, pixelHeight_);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  // For colours already multiplied by their alpha, as the rectangle and text shaders output them.
  gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.BindVertexArray(vertexArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Asking for fresh storage lets the driver keep the old one for draws still in progress, where
  // overwriting it could make this call wait.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * maxQuads_ * 4, nullptr, GL_STREAM_DRAW);
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  gl.ActiveTexture(GL_TEXTURE0);
  int bound = -1;
  for (const Batch& b : batches_) {
    if (b.quads == 0 || b.kind < 0) continue;
    // Programs and textures change only with the kind, so batches that differ just in their clip
    // cost no rebinding. Rectangles get the picture texture bound but don't sample it.
    if (b.kind != bound) {
      bound = b.kind;
      gl.UseProgram(programs_[bound].id());
      gl.Uniform2f(screen_[bound], static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_));
      gl.Uniform1i(sampler_[bound], 0);
      gl.BindTexture(GL_TEXTURE_2D, bound == static_cast<int>(kText) ? fontTexture_ : pictureTexture_);
    }
    if (b.clipped) {
      gl.Enable(GL_SCISSOR_TEST);
      gl.Scissor(b.clip[0], b.clip[1], b.clip[2], b.clip[3]);
    } else {
      gl.Disable(GL_SCISSOR_TEST);
    }
    // The offset is in bytes: a batch starting at quad 10 begins at 10 * 6 * 2 = 120.
    gl.DrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_SHORT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(std::uint16_t)));
  }
  // A scissor left on would also cut later clears and draws. Depth test and culling stay off, so
  // code that needs them must enable them again.
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_BLEND);
  gl.BindVertexArray(0);
}

}  // namespace engine::render
