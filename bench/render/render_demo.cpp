// The renderer's demo: a dark maze with the glowing hero, coins and hazards, the lit
// overview, the HUD and a menu panel. With --shot FILE it draws one picture and writes it.
//   render_demo [--scene dark|lit|follow-lit|menu|blur] [--shot FILE] [--size WxH]
// In the window: arrows move, L light, B blur, M menu, F fullscreen, Escape quits.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo_hud.h"
#include "demo_level.h"
#include "engine/desktop/window.h"
#include "engine/render/renderer.h"

namespace {

// The defaults hold for options not given; an empty shot means the interactive window.
struct Options {
  std::string scene = "dark";
  std::string shot;
  int width = 1280, height = 720;
};

// An option that lacks its value fails the i + 1 test and ends in the last branch, so it is
// refused like an unknown one. The scene name is checked once at the end, after a later --scene
// may have replaced an earlier one.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scene" && i + 1 < argc) {
      o.scene = argv[++i];
    } else if (a == "--shot" && i + 1 < argc) {
      o.shot = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
    } else {
      return false;
    }
  }
  return o.scene == "dark" || o.scene == "lit" || o.scene == "menu" || o.scene == "blur" || o.scene == "follow-lit";
}

// What the keys and scene names change between frames. lightLeft is a share from 1 down to 0 and
// counts only while light is on.
struct State {
  kv::Vec3 hero;
  bool light = false, blur = false, menu = false, followLit = false;
  float lightLeft = 1;
};

// Draws one frame from the state without changing it. Submissions have to fall between beginFrame
// and flush. Updating particles before and presenting after are left to the caller, since a
// screenshot needs no present.
void frame(engine::render::Renderer& r, const demo::Level& level, const State& s, float time, kv::Vec3 stick) {
  engine::render::FrameSetup setup = s.light ? demo::litSetup(level, time) : demo::darkSetup(s.hero, time);
  if (s.blur) setup.motionBlur = 0.8f;
  if (s.followLit) {
    // The light power-up seen from the follow camera.
    const engine::render::FrameSetup lit = demo::litSetup(level, time);
    // Takes only the light and ambient from the overview; the camera stays with the hero, and the
    // fog moves back from 6 to 14 so that the lit maze can be seen.
    setup.levelLight = lit.levelLight;
    setup.ambient = lit.ambient;
    setup.fog.start = 14;
    setup.fog.end = 40;
  }
  r.beginFrame(setup);
  demo::submitMoving(level, time, r);
  demo::submitHero(s.hero, time, r);
  // Passing 1 while the light is off hides the countdown bar and disc.
  demo::drawHud(r.ui(), 1240, s.light ? s.lightLeft : 1.0f, stick);
  if (s.menu) demo::drawMenu(r.ui(), 2);
  r.flush();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: render_demo [--scene dark|lit|follow-lit|menu|blur] [--shot FILE] [--size WxH]\n");
    return 2;
  }
  engine::desktop::WindowOptions wo;
  wo.title = "Karvelo renderer demo";
  wo.width = o.width;
  wo.height = o.height;
  wo.hidden = !o.shot.empty();
  auto window = engine::desktop::Window::open(wo);
  if (!window) return 1;
  auto renderer = engine::render::Renderer::create(*window);
  if (!renderer) return 1;

  const demo::Level level = demo::makeLevel(8, 40, 30, 7);
  demo::commitFixed(level, renderer->staticGeometry());
  State s;
  // Start in a corridor with a few coins in the glow.
  s.hero = level.start;
  // Takes the first coin within 9 units and stands the hero 1.2 short of it along z. If there is
  // none, the hero stays on the start tile.
  for (const demo::Piece& p : level.moving) {
    if (p.mesh == kv::Mesh::Coin && kv::length(p.position - level.start) < 9) {
      s.hero = p.position + kv::Vec3{0, 0, -1.2f};
      break;
    }
  }
  s.light = o.scene == "lit";
  s.menu = o.scene == "menu";
  s.blur = o.scene == "blur";
  s.followLit = o.scene == "follow-lit";
  // Shows in the lit scene as a partly used countdown; in the window it leaves 0.62 * 5 = 3.1
  // seconds of light.
  s.lightLeft = 0.62f;

  if (!o.shot.empty()) {
    // A few frames first: particles spread and the blur builds up its trail.
    renderer->particles().burst({s.hero + kv::Vec3{0.6f, 0.6f, 0.9f}, {1, 0.8f, 0.3f, 1}, 40, 2.6f, 0.9f});
    // Blur gets 12 frames because the hero moves 0.09 in each, about 1.08 in all, which gives the
    // trail its length.
    const int frames = s.blur ? 12 : 4;
    for (int i = 0; i < frames; ++i) {
      // Fixed steps from 1 second, not the clock, so the same options pose the same picture each
      // time.
      const float t = 1.0f + static_cast<float>(i) / 30.0f;
      if (s.blur) s.hero.x += 0.09f;
      renderer->particles().update(1.0f / 30.0f);
      frame(*renderer, level, s, t, {0.55f, 0.35f, 0});
    }
    const bool ok = renderer->saveScreenshot(o.shot);
    std::printf("%s: %dx%d, %s %s\n", o.shot.c_str(), renderer->width(), renderer->height(), window->glRenderer().c_str(),
                ok ? "written" : "not written");
    return ok ? 0 : 1;
  }

  bool running = true;
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      // Held keys send repeats; ignoring them makes one press toggle once.
      if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE: running = false; break;
          case SDLK_l:
            // Switching the light either way refills it, so it starts again with its full 5
            // seconds.
            s.light = !s.light;
            s.lightLeft = 1;
            break;
          case SDLK_b: s.blur = !s.blur; break;
          case SDLK_m: s.menu = !s.menu; break;
          case SDLK_f: window->toggleFullscreen(); break;
          case SDLK_SPACE: renderer->particles().burst({s.hero + kv::Vec3{0, 0.6f, 0}, {1, 0.8f, 0.3f, 1}, 48, 3, 0.9f}); break;
          default: break;
        }
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // The counters are subtracted as integers before the cast, since a float could not hold a
    // large raw count precisely enough for a frame's difference.
    const float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
    const float time = static_cast<float>(now - start) / static_cast<float>(SDL_GetPerformanceFrequency());
    last = now;
    // Polling above has just refreshed this array, which belongs to SDL and must not be freed.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Each key reads 0 or 1, so opposite arrows cancel out and each axis is -1, 0 or 1.
    kv::Vec3 stick{static_cast<float>(keys[SDL_SCANCODE_RIGHT] - keys[SDL_SCANCODE_LEFT]),
                   static_cast<float>(keys[SDL_SCANCODE_UP] - keys[SDL_SCANCODE_DOWN]), 0};
    // The stick's y becomes movement along z. Scaling by dt keeps the speed at 3 units a second at
    // any frame rate, halved while blur is on.
    s.hero += kv::Vec3{stick.x, 0, stick.y} * (3.0f * dt * (s.blur ? 0.5f : 1.0f));
    if (s.light) {
      // A full light lasts 5 seconds. It goes out before this frame is drawn, so the HUD does not
      // get a share of zero or less.
      s.lightLeft -= dt / 5.0f;
      if (s.lightLeft <= 0) s.light = false;
    }
    renderer->particles().update(dt);
    frame(*renderer, level, s, time, stick);
    window->present();
  }
  return 0;
}
