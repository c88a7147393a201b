// The windowed game's renderer. The engine's core walks the scene and feeds it one frame
// at a time:
//
//   renderer.beginFrame(setup);                 // camera, darkness, level light, fog, blur
//   renderer.addLight({hero, warm, 2.5f, 6});   // up to 8 used, nearest the camera first
//   renderer.submit(kv::Mesh::Coin, pose, gold);
//   renderer.particles().burst({...});          // any time; update(dt) once a frame
//   renderer.ui().button({760, 80, 400, 120}, green, ButtonLook::Normal);
//   renderer.flush();                           // 3D, post effects, then the UI
//   window.present();                          // the host's
//
// Level geometry that never moves goes once into staticGeometry() at level set-up.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_setup.h"
#include "engine/render/gl_surface.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/particles.h"
#include "engine/render/post_pass.h"
#include "engine/render/static_geometry.h"
#include "engine/render/ui_layer.h"

namespace engine::render {

struct RendererOptions {
  int instancesPerMesh = 4096;  // per mesh and frame, opaque and see-through each
  int particleCapacity = 4096;
  int uiQuads = 16384;
  int samples = 0;            // multisampling of the 3D scene; 1: none; 0: 4, but none on
                              // a software rasteriser, where it would cost the frame rate
  float staticChunkSize = 8;  // metres
  std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string fontCache;    // a file that keeps the fonts' bake between starts; empty: none
  std::string pictureBake;  // the UI pictures as painted by the build (keepPictures); empty: painted at start
};

struct FrameStats {
  int submitted = 0;  // dynamic instances
  int culled = 0;
  int dropped = 0;
  int drawCalls = 0;
  int lights = 0;  // point lights used
  int particles = 0;
  int uiQuads = 0;
};

class Renderer {
 public:
  // Null, after a log line, when a shader does not build on this driver.
  static std::unique_ptr<Renderer> create(GlSurface& surface, const RendererOptions& options = {});
  // create() in two halves, for a host with other start-up work to do meanwhile: start() hands
  // every shader to the driver and makes the rest; settle(), before the first frame, waits for
  // the driver's answer and is false, after a log line, when a shader does not build (such a
  // renderer draws nothing). In a browser the shaders compile in the GPU process meanwhile.
  static std::unique_ptr<Renderer> start(GlSurface& surface, const RendererOptions& options = {});
  bool settle();
  // What start() leaves for after the first frame: the UI atlases' mip levels (until then the
  // UI is drawn from their full size). A host calls it once its first frame is on the screen;
  // create() does it at once.
  void finishStart() { ui_.addMipLevels(); }
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // frame
  void beginFrame(const FrameSetup& setup);
  void submit(kv::Mesh mesh, const Mat4& model, const kv::Material& material);
  void submit(kv::Mesh mesh, kv::Vec3 position, kv::Quat rotation, kv::Vec3 scale, const kv::Material& material) {
    submit(mesh, Mat4::pose(position, rotation, scale), material);
  }
  void addLight(const PointLightDesc& light);
  void flush();

  // parts fed directly
  StaticGeometry& staticGeometry() { return static_; }
  ParticleSystem& particles() { return particles_; }
  UiLayer& ui() { return ui_; }

  // after flush(), before the window presents
  void readPixels(std::vector<std::uint8_t>& rgba, int* width, int* height);
  bool saveScreenshot(const std::string& path);

  const FrameStats& stats() const { return stats_; }

  int samples() const { return post_.samples(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const GlSurface& surface() const { return surface_; }

  // Where a world point lands in window pixels (x right, y down from the top); false
  // when it is behind the camera.
  static bool project(const CameraView& camera, int width, int height, kv::Vec3 world, float* x, float* y);
  static Mat4 viewProjection(const CameraView& camera, int width, int height);

 private:
  Renderer(GlSurface& surface, const RendererOptions& options)
      : surface_(surface), particles_(options.particleCapacity), ui_(options.uiQuads) {}
  void chooseLights();

  GlSurface& surface_;
  LogSink log_;
  bool settled_ = false, shadersBuilt_ = false;
  MeshLibrary meshes_;
  MeshPass meshPass_;
  StaticGeometry static_;
  ParticleSystem particles_;
  PostPass post_;
  UiLayer ui_;
  FrameSetup setup_;
  LightingUniforms lighting_;
  Frustum frustum_;
  std::vector<PointLightDesc> lights_;  // reserved; cleared every frame
  std::vector<std::pair<float, int>> lightOrder_;
  FrameStats stats_;
  int width_ = 1, height_ = 1;
  std::vector<std::uint8_t> shot_;
};

}  // namespace engine::render
