// One hidden offscreen window and renderer shared by the pixel tests, with helpers to draw
// a frame and look at its pixels. Without a GL context every test fails and says why.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/window.h"
#include "engine/render/renderer.h"

namespace engine::render {

using desktop::Window;
using desktop::WindowOptions;

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Draws one frame: `scene` submits between beginFrame and flush; then reads it back.
  void draw(const FrameSetup& setup, const std::function<void(Renderer&)>& scene);

  struct Rgb {
    int r, g, b;
  };
  Rgb at(int x, int y) const;           // y from the top, as on the screen
  float luminance(int x, int y) const;  // 0..255
  float meanLuminance() const;
  // Mean luminance of a square of `half` pixels around (x, y).
  float spot(float x, float y, int half = 2) const;
  bool screen(kv::Vec3 world, float* x, float* y) const;

  static FrameSetup darkRoom();  // camera over a floor, no light at all
  static void floor(Renderer& r, kv::Colour colour = {0.6f, 0.6f, 0.6f, 1});

  static std::unique_ptr<Window> window_;
  static std::unique_ptr<Renderer> renderer_;
  static std::vector<std::string> log_;
  FrameSetup last_;
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::render
