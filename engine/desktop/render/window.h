// The game's window: an SDL2 window holding an OpenGL ES 3.0 context whose entry points
// are loaded through SDL. HiDPI aware (drawable size in pixels), resizable, with a
// fullscreen toggle. Works under SDL_VIDEODRIVER=offscreen (EGL without a display).
#pragma once
#include <memory>
#include <string>

#include "engine/desktop/render/gl_functions.h"
#include "engine/desktop/render/log_sink.h"

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
  std::string title = "Karvelo";
  int width = 1280;           // in screen units; the drawable may hold more pixels
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;    // desktop-sized borderless fullscreen
  bool vsync = true;          // a request: drivers that refuse it just run unsynchronised
  bool hidden = false;        // tests and benchmarks
  LogSink log;
};

class Window {
 public:
  // Null, after one log line saying why, when SDL video or the GL context is unavailable.
  static std::unique_ptr<Window> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const GlFunctions& gl() const { return gl_; }
  SDL_Window* sdlWindow() const { return window_; }
  const LogSink& log() const { return log_; }

  // Size of the back buffer in pixels, which on HiDPI screens exceeds the window size.
  int drawableWidth() const;
  int drawableHeight() const;

  bool fullscreen() const;
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen()); }

  void present();

  // The context's own description, for logs ("OpenGL ES 3.2 Mesa ...").
  std::string glVersion() const;
  std::string glRenderer() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  GlFunctions gl_;
  LogSink log_;
};

}  // namespace engine::render
