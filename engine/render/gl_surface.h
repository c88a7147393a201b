// What the renderer draws into: a GL ES 3.0 / WebGL2 context with its entry points and the
// size of its back buffer. Each host provides one (the desktop's SDL window, the browser's
// canvas); the renderer knows nothing else of where it runs.
#pragma once
#include <string>

#include "engine/render/gl_functions.h"
#include "engine/render/log_sink.h"

namespace engine::render {

class GlSurface {
 public:
  virtual ~GlSurface() = default;
  virtual const GlFunctions& gl() const = 0;
  virtual const LogSink& log() const = 0;
  // Size of the back buffer in pixels, which on HiDPI screens exceeds the window size.
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;

  // The context's own description, for logs ("OpenGL ES 3.2 Mesa ...").
  std::string glVersion() const { return glString(GL_VERSION); }
  std::string glRenderer() const { return glString(GL_RENDERER); }

 private:
  std::string glString(GLenum name) const {
    const auto* s = gl().GetString(name);
    return s != nullptr ? reinterpret_cast<const char*>(s) : "";
  }
};

}  // namespace engine::render
