#include "app/karvelo/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "content/sounds/sounds.h"
#include "engine/ads/simulated_ad_client.h"
#include "engine/prefs/prefs_path.h"

namespace desktop {

namespace {
void logLine(std::string_view line) { std::cerr << line << '\n'; }
}  // namespace

namespace {
using Clock = std::chrono::steady_clock;
// milliseconds since `since`, which moves on to now
double lap(Clock::time_point& since) {
  const Clock::time_point now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - since).count();
  since = now;
  return ms;
}
}  // namespace

std::string userFontCache() {
  const auto folder = engine::userGameFolder("XDG_CACHE_HOME", ".cache");
  return folder ? (*folder / "font-atlas.bin").string() : std::string();
}

Desktop::Desktop(const DesktopOptions& options) : options_(options) {
  Clock::time_point t = Clock::now();
  engine::desktop::WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.fullscreen = options.fullscreen;
  w.hidden = options.hidden;
  w.vsync = options.vsync;
  w.log = [](const std::string& l) { logLine(l); };
  window_ = engine::desktop::Window::open(w);
  startup_.window = lap(t);
  if (!window_) return;
  engine::render::RendererOptions ro;
  ro.fontCache = options.fontCache;
  renderer_ = engine::render::Renderer::create(*window_, ro);
  startup_.renderer = lap(t);
  if (!renderer_) return;
  startup_.fontsFromCache = renderer_->ui().fonts().fromCache();
  audio_ = options.silent ? engine::audio::AudioOutput::silent()
                          : engine::audio::AudioOutput::open([](std::string_view l) { logLine(l); });
  startup_.audio = lap(t);

  session::Options so;
  if (options.dataDir) so.dataDir = *options.dataDir;
  so.sqlite = !options.scripted;  // the player's own save in the user's data folder
  so.realServices = !options.scripted;
  so.urlOpener = [](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; };
  so.logEcho = logLine;
  so.onEngine = [this](engine::Engine& e) { engineCreated(e); };
  session_ = std::make_unique<session::GameSession>(std::move(so));
  if (options.offline && session_->system()) session_->system()->forceOffline = true;
  // a real test ad stays on screen until the player closes it
  session_->ads().settings().waitForUser = true;
  session_->ads().settings().playSeconds = 5;
  startup_.session = lap(t);
}

Desktop::~Desktop() {
  session_.reset();
  audioBridge_.reset();
  sdlInput_.reset();
  input_.reset();
  scene_.reset();
}

void Desktop::engineCreated(engine::Engine& e) {
  // the screen keeps its insets across application runs (the desktop window has none)
  const engine::bridge::SafeArea safe = scene_ ? scene_->canvas().safe : engine::bridge::SafeArea{};
  scene_ = std::make_unique<engine::bridge::SceneRenderer>(*renderer_, e, &session_->ads());
  scene_->setSafeArea(safe.left, safe.top, safe.right, safe.bottom);
  input_ = std::make_unique<engine::bridge::PointerInput>(e, *scene_, &session_->ads());
  sdlInput_ = std::make_unique<engine::desktop::SdlInput>(*input_);
  sdlInput_->onToggleFullscreen = [this] { window_->toggleFullscreen(); };
  sdlInput_->onToggleOffline = [this] {
    if (auto* sys = session_->system()) {
      sys->forceOffline = !sys->forceOffline;
      logLine(sys->forceOffline ? "offline (F9 to reconnect)" : "online");
    }
  };
  audioBridge_ = std::make_unique<engine::bridge::AudioBridge>(*audio_, e, [](std::string_view clip) {
    const engine::sounds::Pcm& pcm = engine::sounds::get(clip);
    return engine::audio::ClipSamples{pcm.samples, pcm.sampleRate};
  });
  e.addSystem(audioBridge_.get());
}

bool Desktop::pumpEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        session_->quit();  // the window closed: the quit hooks store what they store
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) goAway();
        if (ev.window.event == SDL_WINDOWEVENT_RESTORED) comeBack();
        break;
      case SDL_APP_WILLENTERBACKGROUND: goAway(); break;
      case SDL_APP_DIDENTERFOREGROUND: comeBack(); break;
      default:
        if (sdlInput_) sdlInput_->handle(ev);
        break;
    }
  }
  return session_->running();
}

// A minimised window is a phone's app in the background: the pause hook runs, and neither
// frames nor sound go on until the player is back.
void Desktop::goAway() {
  if (away_ || !session_->running()) return;
  away_ = true;
  if (input_) input_->releaseAll();
  session_->pause();
  if (audio_) audio_->setFrozen(true);
}

void Desktop::comeBack() {
  if (!away_) return;
  away_ = false;
  session_->resume();  // the sound thaws with the next frame, as the game's time scale says
}

void Desktop::frame(float dt) {
  if (!session_->running() || away_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
  input_->setView(ww, wh, window_->drawableWidth(), window_->drawableHeight(), renderer_->ui().scale());
  sdlInput_->beforeFrame();
  session_->frame(dt);
}

void Desktop::draw(float dt) {
  if (!scene_ || away_) return;
  scene_->setNotice(session_->saveNotice());  // while progress cannot be saved, and just after
  // under a full-screen ad the picture of the game stands still with the game
  scene_->draw(session_->ads().coversScreen() ? 0 : dt);
  window_->present();
}

bool Desktop::drawAndShoot(float dt, const std::string& path) {
  if (!scene_) return false;
  scene_->setNotice(session_->saveNotice());
  scene_->draw(dt);
  const bool ok = renderer_->saveScreenshot(path);  // the back buffer, before the swap
  window_->present();
  return ok;
}

int Desktop::run() {
  session_->start(1.0f / 60);
  draw(1.0f / 60);
  auto last = std::chrono::steady_clock::now();
  while (pumpEvents()) {
    if (away_) {
      SDL_WaitEventTimeout(nullptr, 250);       // nothing to draw: sleep until the player is back
      last = std::chrono::steady_clock::now();  // the time away is not game time
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    // a stall (a dragged window, a breakpoint) is not a leap through walls
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
    last = now;
    frame(dt);
    if (!session_->running()) break;
    draw(dt);
  }
  return 0;
}

}  // namespace desktop
