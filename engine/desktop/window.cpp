#include "engine/desktop/window.h"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::desktop {

using render::writeLog;

namespace {

void* lookupGl(const char* name) { return SDL_GL_GetProcAddress(name); }

// SDL unloads the GL driver when video shuts down. Keeping the driver's libraries loaded
// for the life of the process makes a second window quick to open, and leaves the
// driver's own allocations visible to the leak checker instead of looking lost.
void keepGlDriverLoaded() {
#if defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // only marks what is loaded
        }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
  std::unique_ptr<Window> window(new Window());
  window->log_ = options.log;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    writeLog(options.log, std::string("render: cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  window->ownsVideo_ = true;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The 3D scene has its own depth buffer offscreen; the window only shows the result.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
  if (window->window_ == nullptr) {
    writeLog(options.log, std::string("render: cannot create the window: ") + SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr) {
    writeLog(options.log, std::string("render: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    return nullptr;
  }
  keepGlDriverLoaded();
  std::string missing;
  if (!window->gl_.load(&lookupGl, &missing)) {
    writeLog(options.log, "render: the GL driver lacks " + missing);
    return nullptr;
  }
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
    SDL_GL_SetSwapInterval(1);  // adaptive sync refused: plain vsync, or none if that fails too
  } else if (!options.vsync) {
    SDL_GL_SetSwapInterval(0);
  }
  return window;
}

Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    writeLog(log_, std::string("render: cannot change fullscreen: ") + SDL_GetError());
  }
}

void Window::present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::desktop
