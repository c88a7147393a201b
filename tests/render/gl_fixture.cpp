/*
 * Opens a hidden window with its renderer once per suite and resets the particles, static geometry
 * and log before each test. A test draws a frame, which is copied into memory, and the sampling
 * helpers then read that copy, so they need a draw first. World positions are projected with the
 * camera of the last frame drawn.
 */
#include "gl_fixture.h"

#include <SDL.h>

#include <algorithm>

namespace engine::render {

std::unique_ptr<Window> GlTest::window_;
std::unique_ptr<Renderer> GlTest::renderer_;
std::vector<std::string> GlTest::log_;

void GlTest::SetUpTestSuite() {
  if (window_) return;
  WindowOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.hidden = true;
  o.resizable = false;
  o.vsync = false;
  o.log = [](const std::string& line) { log_.push_back(line); };
  window_ = Window::open(o);
  if (window_) renderer_ = Renderer::create(*window_);
}

void GlTest::TearDownTestSuite() {
  // The renderer goes first, since it was created on the window.
  renderer_.reset();
  window_.reset();
  SDL_Quit();
}

void GlTest::SetUp() {
  std::string why;
  for (const std::string& line : log_) why += line + "\n";
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  // A failed assertion here keeps the test body from running, so no test touches a null renderer.
  ASSERT_TRUE(window_ && renderer_) << "no OpenGL ES 3 context for the renderer (SDL_VIDEODRIVER=" << (driver ? driver : "unset")
                                    << "):\n"
                                    << why;
  log_.clear();
  renderer_->particles().clear();
  renderer_->staticGeometry().clear();
  renderer_->staticGeometry().commit();
}

void GlTest::draw(const FrameSetup& setup, const std::function<void(Renderer&)>& scene) {
  last_ = setup;
  renderer_->beginFrame(setup);
  scene(*renderer_);
  renderer_->flush();
  // Read before presenting, because the back buffer's contents are not dependable after a swap.
  renderer_->readPixels(pixels_, &width_, &height_);
  window_->present();
}

GlTest::Rgb GlTest::at(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, row by row: in a frame 320 wide, (10, 2) starts at (2 * 320 + 10) * 4 =
  // 2600.
  const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

float GlTest::luminance(int x, int y) const {
  const Rgb c = at(x, y);
  return 0.2126f * static_cast<float>(c.r) + 0.7152f * static_cast<float>(c.g) + 0.0722f * static_cast<float>(c.b);
}

float GlTest::meanLuminance() const {
  double sum = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) sum += luminance(x, y);
  }
  return static_cast<float>(sum / (static_cast<double>(width_) * height_));
}

// A half of 2 averages 5 by 5 = 25 samples; beyond the edge, at() repeats the border pixels.
float GlTest::spot(float x, float y, int half) const {
  float sum = 0;
  int n = 0;
  for (int dy = -half; dy <= half; ++dy) {
    for (int dx = -half; dx <= half; ++dx) {
      sum += luminance(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
      ++n;
    }
  }
  return sum / static_cast<float>(n);
}

bool GlTest::screen(kv::Vec3 world, float* x, float* y) const {
  return Renderer::project(last_.camera, width_, height_, world, x, y);
}

FrameSetup GlTest::darkRoom() {
  FrameSetup s;
  s.camera.position = {0, 8, -7};
  s.camera.rotation = kv::Quat::lookRotation(kv::Vec3{0, 0, 0} - s.camera.position);
  s.camera.fovDegrees = 60;
  s.fog.enabled = false;
  s.vignette = 0;
  return s;
}

void GlTest::floor(Renderer& r, kv::Colour colour) {
  r.submit(kv::Mesh::Box, {0, -0.1f, 0}, {}, {30, 0.2f, 30}, {colour, {0, 0, 0, 1}, 0.1f});
}

}  // namespace engine::render
