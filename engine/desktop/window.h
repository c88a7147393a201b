// The game's window: an SDL2 window holding an OpenGL ES 3.0 context whose entry points
// are loaded through SDL. HiDPI aware (drawable size in pixels), resizable, with a
// fullscreen toggle. Works under SDL_VIDEODRIVER=offscreen (EGL without a display).
#pragma once
#include <memory>
#include <string>

#include "engine/render/gl_surface.h"

struct SDL_Window;

namespace engine::desktop {

using render::GlFunctions;
using render::LogSink;

struct WindowOptions {
  std::string title = "Karvelo";
  int width = 1280;  // in screen units; the drawable may hold more pixels
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;        // a request: drivers that refuse it just run unsynchronised
  bool hidden = false;      // tests and benchmarks
  LogSink log;
};

class Window final : public render::GlSurface {
 public:
  // Null, after one log line saying why, when SDL video or the GL context is unavailable.
  static std::unique_ptr<Window> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const GlFunctions& gl() const override { return gl_; }
  SDL_Window* sdlWindow() const { return window_; }
  const LogSink& log() const override { return log_; }

  int drawableWidth() const override;
  int drawableHeight() const override;

  bool fullscreen() const;
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen()); }

  void present();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  GlFunctions gl_;
  LogSink log_;
};

}  // namespace engine::desktop
