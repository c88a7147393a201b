// The browser's drawing surface: the page's canvas holding a WebGL2 context (OpenGL ES 3.0 to
// the renderer), its entry points taken straight from emscripten's GL library. The canvas
// fills the page; its back buffer follows the page's size in CSS pixels times the device's
// pixel ratio, capped so that a dense phone screen does not cost every frame four times the
// pixels it needs.
#pragma once
#include <memory>
#include <string>

#include "engine/render/gl_surface.h"

namespace engine::web {

struct CanvasOptions {
  std::string selector = "#canvas";
  float maxPixelRatio = 2.0f;  // back-buffer pixels per CSS pixel, at most
  render::LogSink log;
};

class CanvasSurface final : public render::GlSurface {
 public:
  // Null, after one log line saying why, when the canvas has no WebGL2 context to give.
  static std::unique_ptr<CanvasSurface> open(const CanvasOptions& options);
  ~CanvasSurface() override;
  CanvasSurface(const CanvasSurface&) = delete;
  CanvasSurface& operator=(const CanvasSurface&) = delete;

  const render::GlFunctions& gl() const override { return gl_; }
  const render::LogSink& log() const override { return log_; }
  int drawableWidth() const override { return pixelW_; }
  int drawableHeight() const override { return pixelH_; }

  // The canvas's size on the page, in CSS pixels (what pointer events are measured in).
  double cssWidth() const { return cssW_; }
  double cssHeight() const { return cssH_; }
  float pixelRatio() const { return ratio_; }

  // Follows the page: a turned phone, a resized window, a zoom. True when the back buffer
  // changed size. Called at the start of every frame.
  bool fitToPage();

 private:
  CanvasSurface() = default;
  CanvasOptions options_;
  int context_ = 0;
  render::GlFunctions gl_;
  render::LogSink log_;
  double cssW_ = 0, cssH_ = 0;
  int pixelW_ = 1, pixelH_ = 1;
  float ratio_ = 1;
};

// Back-buffer pixels per CSS pixel for a device ratio: the device's own up to the cap, and
// never below 1 (a zoomed-out page reports less).
float cappedPixelRatio(double devicePixelRatio, float cap);

}  // namespace engine::web
