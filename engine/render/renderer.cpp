/*
 * Drives one frame through the passes in a fixed order. beginFrame() freezes the window size,
 * camera and frustum that the later steps share, submissions and lights then collect, and flush()
 * picks the lights and draws. Within flush() the solid things come first, then the blended ones,
 * all into the offscreen scene; the post pass puts that on the window and the UI goes on top.
 * Start-up is split so that the shaders are handed over in start() and asked about in settle().
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/render/screenshot.h"

namespace engine::render {

namespace {

// Lights accepted per frame before the choice is made. Both light vectors reserve this much in
// start(), so a frame does not reallocate them.
constexpr int kLightCandidates = 256;

// A positive request wins even on a software rasteriser; the name check applies to 0 or less. The
// names are matched anywhere in the string, with their case.
int chooseSamples(int asked, const std::string& renderer) {
  if (asked > 0) return asked;
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (renderer.find(software) != std::string::npos) return 1;
  }
  return 4;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(GlSurface& surface, const RendererOptions& options) {
  std::unique_ptr<Renderer> r = start(surface, options);
  if (!r || !r->settle()) return nullptr;
  r->finishStart();
  return r;
}

// The build calls are chained with ||, so the first one that fails skips the rest and the
// half-made renderer is destroyed on return. The renderer keeps a reference to the surface, which
// therefore has to outlive it.
std::unique_ptr<Renderer> Renderer::start(GlSurface& surface, const RendererOptions& options) {
  std::unique_ptr<Renderer> r(new Renderer(surface, options));
  r->log_ = surface.log();
  const GlFunctions& gl = surface.gl();
  r->meshes_.build(gl);
  if (!r->meshPass_.build(gl, r->log_, r->meshes_, options.instancesPerMesh) ||
      !r->static_.build(gl, r->log_, options.staticChunkSize) || !r->particles_.build(gl, r->log_) ||
      !r->post_.build(gl, r->log_, chooseSamples(options.samples, surface.glRenderer())) ||
      !r->ui_.build(gl, r->log_, options.regularFont, options.boldFont, options.fontCache, options.pictureBake)) {
    return nullptr;
  }
  r->lights_.reserve(kLightCandidates);
  r->lightOrder_.reserve(kLightCandidates);
  r->post_.prepare(surface.drawableWidth(), surface.drawableHeight());
  gl.Flush();  // the work is on its way to the driver now, not at the first question
  return r;
}

// Asks the passes once and remembers the answer, so beginFrame() can call it each frame at no
// cost.
bool Renderer::settle() {
  if (!settled_) {
    settled_ = true;
    shadersBuilt_ = meshPass_.settle() && static_.settle() && particles_.settle() && post_.settle() && ui_.settle();
  }
  return shadersBuilt_;
}

Renderer::~Renderer() = default;

Mat4 Renderer::viewProjection(const CameraView& c, int width, int height) {
  // Both sides are raised to 1 because a minimised window can report 0, which would divide by
  // zero.
  const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  return Mat4::perspective(c.fovDegrees, aspect, c.nearPlane, c.farPlane) * Mat4::view(c.position, c.rotation);
}

// The z row of the matrix is left out because only x, y and w are needed. With width 800 and
// height 600, a point at cx / cw = 0.5 and cy / cw = 0.5 lands at x = 0.75 * 800 = 600 and y =
// 0.25 * 600 = 150. A point off to the side still gives true, with coordinates outside the window;
// on false, x and y are left untouched.
bool Renderer::project(const CameraView& camera, int width, int height, kv::Vec3 world, float* x, float* y) {
  const Mat4 vp = viewProjection(camera, width, height);
  const float cx = vp.at(0, 0) * world.x + vp.at(0, 1) * world.y + vp.at(0, 2) * world.z + vp.at(0, 3);
  const float cy = vp.at(1, 0) * world.x + vp.at(1, 1) * world.y + vp.at(1, 2) * world.z + vp.at(1, 3);
  const float cw = vp.at(3, 0) * world.x + vp.at(3, 1) * world.y + vp.at(3, 2) * world.z + vp.at(3, 3);
  if (cw <= 1e-5f) return false;
  *x = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
  *y = (0.5f - cy / cw * 0.5f) * static_cast<float>(height);
  return true;
}

void Renderer::beginFrame(const FrameSetup& setup) {
  settle();
  setup_ = setup;
  width_ = std::max(surface_.drawableWidth(), 1);
  height_ = std::max(surface_.drawableHeight(), 1);
  const Mat4 vp = viewProjection(setup.camera, width_, height_);
  float limit = setup.drawDistance;
  // An explicit draw distance takes precedence; the fog sets the limit only if it ends up
  // practically opaque.
  if (limit <= 0 && setup.fog.enabled && setup.fog.maxAmount >= 0.999f && setup.fog.end > setup.fog.start) {
    limit = setup.fog.end;  // past the fog's end everything is fog colour anyway
  }
  frustum_ = Frustum(vp, setup.camera.position, limit);
  lighting_.setFrame(setup, vp, width_, height_);
  // Dividing by 360 instead of 180 turns the full angle into half of it in radians. A window 1080
  // high with a 90 degree view gives 540 / tan(45°) = 540 pixels for a metre seen from one metre
  // away.
  const float pixelsPerMetre = static_cast<float>(height_) * 0.5f / std::tan(setup.camera.fovDegrees * 3.14159265f / 360.0f);
  meshPass_.begin(frustum_, setup.camera.position, pixelsPerMetre, setup.time);
  // Lights added before beginFrame() are lost here, so addLight() belongs between it and flush().
  lights_.clear();
  stats_ = {};
  ui_.begin(width_, height_);
}

void Renderer::submit(kv::Mesh mesh, const Mat4& model, const kv::Material& material) { meshPass_.submit(mesh, model, material); }

void Renderer::addLight(const PointLightDesc& light) {
  // Past the cap, lights are dropped in order of arrival, however near they are.
  if (lights_.size() < static_cast<size_t>(kLightCandidates)) lights_.push_back(light);
}

void Renderer::chooseLights() {
  // Only lights whose reach is in view matter; of those, the ones reaching nearest the camera.
  lightOrder_.clear();
  for (size_t i = 0; i < lights_.size(); ++i) {
    const PointLightDesc& l = lights_[i];
    if (l.range <= 0 || l.intensity <= 0 || !frustum_.sphereVisible(l.position, l.range)) continue;
    // Distance to the edge of the light's sphere, negative when the camera is inside it. A light
    // 12 m away with range 9 gives 3 and goes before one 10 m away with range 6, which gives 4.
    const float reach = kv::length(l.position - setup_.camera.position) - l.range;
    lightOrder_.emplace_back(reach, static_cast<int>(i));
  }
  const auto keep = std::min(lightOrder_.size(), static_cast<size_t>(kMaxPointLights));
  // Only the first `keep` entries need to be in order. Equal reaches fall back to the index, so
  // the choice does not flicker between frames that add the same lights in the same order.
  std::partial_sort(lightOrder_.begin(), lightOrder_.begin() + static_cast<ptrdiff_t>(keep), lightOrder_.end());
  for (size_t i = 0; i < keep; ++i) lighting_.addLight(lights_[static_cast<size_t>(lightOrder_[i].second)]);
}

void Renderer::flush() {
  const GlFunctions& gl = surface_.gl();
  chooseLights();
  const kv::Colour cc = setup_.clearColour;
  const float clear[4] = {cc.r, cc.g, cc.b, 1};
  post_.beginScene(width_, height_, clear);

  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  // Meshes wind outward-facing triangles counter-clockwise in the game's left-handed frame,
  // which the camera sees clockwise.
  gl.FrontFace(GL_CW);
  gl.Disable(GL_BLEND);
  // Things standing on the floor first: the floor's pixels hidden behind them are then
  // rejected by the depth test before they are shaded.
  meshPass_.drawOpaque(lighting_);
  static_.draw(frustum_, lighting_);

  gl.Enable(GL_BLEND);
  // Blended surfaces are still tested against the solid scene but leave no depth, so one does not
  // cut away another drawn later behind it.
  gl.DepthMask(GL_FALSE);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  meshPass_.drawSeeThrough(lighting_);
  gl.Disable(GL_CULL_FACE);
  // Additive blending gives the same sum in whatever order the particles come, so they need no
  // sorting.
  gl.BlendFunc(GL_ONE, GL_ONE);
  particles_.draw(lighting_, setup_.camera);
  // Has to be back on before the next frame: glClear obeys the depth mask, and the depth buffer
  // would otherwise keep its old contents.
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);

  post_.finish(setup_.motionBlur);
  ui_.draw();

  const MeshPassStats& m = meshPass_.stats();
  stats_.submitted = m.submitted;
  stats_.culled = m.culled;
  stats_.dropped = m.dropped;
  stats_.drawCalls = m.drawCalls + static_.drawCalls() + (particles_.alive() > 0 ? 1 : 0);
  stats_.lights = lighting_.lightCount;
  stats_.particles = particles_.alive();
  stats_.uiQuads = ui_.quadCount();
}

void Renderer::readPixels(std::vector<std::uint8_t>& rgba, int* width, int* height) {
  // Uses the size beginFrame() took, which stays that of the drawn frame even if the window has
  // been resized since.
  readBackBuffer(surface_.gl(), width_, height_, rgba);
  if (width != nullptr) *width = width_;
  if (height != nullptr) *height = height_;
}

bool Renderer::saveScreenshot(const std::string& path) {
  readPixels(shot_, nullptr, nullptr);
  return writePng(path, width_, height_, shot_, log_);
}

}  // namespace engine::render
