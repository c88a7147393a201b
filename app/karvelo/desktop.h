// The game in a window: SDL2 + OpenGL ES 3 drawing, OpenAL sound, mouse, touch, keys and
// gamepad, around one GameSession.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/session/game_session.h"
#include "engine/audio/audio_output.h"
#include "engine/bridge/audio_bridge.h"
#include "engine/bridge/pointer_input.h"
#include "engine/bridge/scene_renderer.h"
#include "engine/desktop/sdl_input.h"
#include "engine/desktop/window.h"
#include "engine/render/renderer.h"

namespace desktop {

struct DesktopOptions {
  std::optional<std::string> dataDir;
  bool offline = false;
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool hidden = false;  // benchmarks and scripted runs under a virtual display
  bool silent = false;  // no sound device
  bool vsync = true;
  bool scripted = false;  // a scenario drives it: the scripted clock, connection and system, an in-memory store
  std::string fontCache;  // where the renderer keeps the fonts' bake between starts; empty: baked each time
};

// The fonts' bake in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), or empty when
// there is none.
std::string userFontCache();

// How long each step of opening the game took, in milliseconds (the benchmark prints them).
struct StartupTimes {
  double window = 0, renderer = 0, audio = 0, session = 0;
  bool fontsFromCache = false;
};

class Desktop {
 public:
  explicit Desktop(const DesktopOptions& options);
  ~Desktop();
  bool ok() const { return renderer_ != nullptr; }

  session::GameSession& session() { return *session_; }
  engine::desktop::Window& window() { return *window_; }
  engine::render::Renderer& renderer() { return *renderer_; }
  engine::bridge::SceneRenderer& scene() { return *scene_; }
  const StartupTimes& startupTimes() const { return startup_; }

  // One frame of the window: events, input, the game's frame, drawing, presenting.
  // False once the game has quit (window closed, back key).
  bool pumpEvents();
  void frame(float dt);
  void draw(float dt);
  // Draws the frame, writes it as a PNG before it is presented, then presents it.
  bool drawAndShoot(float dt, const std::string& path);
  int run();                           // the game until it quits; frame time from the clock
  bool away() const { return away_; }  // minimised: no frames, no sound

 private:
  void engineCreated(engine::Engine& e);
  void goAway();
  void comeBack();

  DesktopOptions options_;
  bool away_ = false;
  StartupTimes startup_;
  std::unique_ptr<engine::desktop::Window> window_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  std::unique_ptr<engine::audio::AudioOutput> audio_;
  std::unique_ptr<session::GameSession> session_;
  std::unique_ptr<engine::bridge::SceneRenderer> scene_;
  std::unique_ptr<engine::bridge::PointerInput> input_;
  std::unique_ptr<engine::desktop::SdlInput> sdlInput_;
  std::unique_ptr<engine::bridge::AudioBridge> audioBridge_;
};

}  // namespace desktop
