#include "engine/web/canvas_surface.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/web/gl_entry_points.h"

namespace engine::web {

using render::writeLog;

float cappedPixelRatio(double devicePixelRatio, float cap) {
  if (!(devicePixelRatio > 0)) return 1;
  return std::clamp(static_cast<float>(devicePixelRatio), 1.0f, std::max(1.0f, cap));
}

std::unique_ptr<CanvasSurface> CanvasSurface::open(const CanvasOptions& options) {
  std::unique_ptr<CanvasSurface> surface(new CanvasSurface());
  surface->options_ = options;
  surface->log_ = options.log;

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  // The 3D scene has its own depth buffer offscreen; the canvas only shows the result.
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  // The renderer asks for no extension, and switching every one the browser has on costs a
  // start tens of milliseconds.
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(options.selector.c_str(), &attributes);
  if (context <= 0) {
    writeLog(options.log, "render: the page's canvas gives no WebGL2 context (error " + std::to_string(context) + ")");
    return nullptr;
  }
  surface->context_ = static_cast<int>(context);
  // The page makes the context early (app/web/index.html), and the first request's attributes
  // are the ones a context keeps.
  EmscriptenWebGLContextAttributes got;
  if (emscripten_webgl_get_context_attributes(context, &got) == EMSCRIPTEN_RESULT_SUCCESS &&
      (got.alpha != attributes.alpha || got.depth != attributes.depth || got.stencil != attributes.stencil ||
       got.antialias != attributes.antialias || got.premultipliedAlpha != attributes.premultipliedAlpha)) {
    writeLog(options.log, "render: the page's WebGL2 context was made with other attributes than the game asks for");
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    writeLog(options.log, "render: the WebGL2 context cannot be made current");
    return nullptr;
  }
  loadWebGlFunctions(surface->gl_);
  surface->fitToPage();
  return surface;
}

CanvasSurface::~CanvasSurface() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool CanvasSurface::fitToPage() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(options_.selector.c_str(), &w, &h);
  cssW_ = std::max(1.0, w);
  cssH_ = std::max(1.0, h);
  ratio_ = cappedPixelRatio(emscripten_get_device_pixel_ratio(), options_.maxPixelRatio);
  const int pw = std::max(1, static_cast<int>(std::lround(cssW_ * ratio_)));
  const int ph = std::max(1, static_cast<int>(std::lround(cssH_ * ratio_)));
  if (pw == pixelW_ && ph == pixelH_) return false;
  pixelW_ = pw;
  pixelH_ = ph;
  // Setting a size, even the one it has, makes the browser give the canvas a new back buffer:
  // the page sizes it this way before the game starts (app/web/index.html).
  int haveW = 0, haveH = 0;
  emscripten_get_canvas_element_size(options_.selector.c_str(), &haveW, &haveH);
  if (haveW != pw || haveH != ph) emscripten_set_canvas_element_size(options_.selector.c_str(), pw, ph);
  return true;
}

}  // namespace engine::web
