// Frame time of the renderer on a full-size level with the light on (the whole maze in
// view: the worst case), at 1280 x 720 with glFinish every frame so the GPU's work is
// counted. Prints median and p99 of the frame, of a bare clear-and-present frame measured
// in the same run, and of the CPU time spent building the frame outside GL calls.
//   bench_render [--frames N] [--size WxH] [--samples N] [--dark]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_hud.h"
#include "demo_level.h"
#include "engine/desktop/window.h"
#include "engine/render/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The double-based duration keeps fractions of a millisecond, which a conversion to whole
// milliseconds would cut off.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Three figures in milliseconds, all taken from one sorted series.
struct Summary {
  double median, p99, worst;
};

// Takes its samples by value, so sorting leaves the caller's series in frame order. The series
// must not be empty: size() - 1 would wrap round and back() would have nothing to return.
Summary summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Picks a real sample rather than interpolating. With 300 samples, q = 0.5 reads index 150 and q
  // = 0.99 reads index 297; the min keeps a q of 1 on the last element.
  const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
  return {at(0.5), at(0.99), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300, width = 1280, height = 720;
  bool dark = false, unmerged = false;
  engine::render::RendererOptions ro;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      // The floor of 10 also guarantees that summarise gets samples, whatever the argument parses
      // to.
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (a == "--samples" && i + 1 < argc) {
      ro.samples = std::max(0, std::atoi(argv[++i]));
    } else if (a == "--unmerged") {
      unmerged = true;
    } else if (a == "--dark") {
      dark = true;
    } else {
      std::fprintf(stderr, "usage: bench_render [--frames N] [--size WxH] [--samples N] [--dark] [--unmerged]\n");
      return 2;
    }
  }
  engine::desktop::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.hidden = true;
  // With vsync on, present could wait for the display, and the figures would show the refresh
  // interval instead of the work.
  wo.vsync = false;
  wo.resizable = false;
  auto window = engine::desktop::Window::open(wo);
  if (!window) return 1;
  const auto createStart = Clock::now();
  // The renderer is built on the window, so it is declared after it and destroyed before it.
  auto renderer = engine::render::Renderer::create(*window, ro);
  if (!renderer) return 1;
  const double createMs = ms(Clock::now() - createStart);
  const engine::render::GlFunctions& gl = window->gl();

  // 13 rooms make 13 * 3 + 1 = 40 tiles a side, so 1600 floor tiles. The fixed seed gives each run
  // the same maze to measure.
  const demo::Level level = demo::makeLevel(13, 300, 100, 11);
  const auto setupStart = Clock::now();
  // Skipped for --unmerged, where the loop below submits each fixed piece in every frame instead,
  // so the two ways of drawing can be compared.
  if (!unmerged) demo::commitFixed(level, renderer->staticGeometry());
  const double setupMs = ms(Clock::now() - setupStart);
  std::printf("level %dx%d: %d floor tiles, %d walls (merged: %d triangles in %d chunks, %.1f ms), %d hazards, %d coins\n",
              level.size, level.size, level.floors, level.walls, renderer->staticGeometry().triangleCount(),
              renderer->staticGeometry().chunkCount(), setupMs, level.hazards, level.coins);
  std::printf("%s, %dx%d drawable, %d sample(s), %s view; renderer start-up %.0f ms\n", window->glRenderer().c_str(),
              window->drawableWidth(), window->drawableHeight(), renderer->samples(), dark ? "dark follow" : "lit overview",
              createMs);

  std::vector<double> frame, bare, cpu;
  frame.reserve(static_cast<size_t>(frames));
  bare.reserve(static_cast<size_t>(frames));
  cpu.reserve(static_cast<size_t>(frames));
  const kv::Vec3 hero = level.start + kv::Vec3{6, 0, 6};
  const int warmUp = 20;
  for (int i = 0; i < frames + warmUp; ++i) {
    // Time comes from the frame number, not the clock, so a slow machine animates the same poses
    // as a fast one.
    const float t = static_cast<float>(i) / 60.0f;
    // The burst lands before the clock starts, so spawning particles is not counted, though
    // updating and drawing them is.
    if (i % 40 == 0) renderer->particles().burst({hero + kv::Vec3{0, 0.6f, 0}, {1, 0.8f, 0.3f, 1}, 48, 3, 0.9f});
    // The frame.
    const auto start = Clock::now();
    engine::render::FrameSetup setup = dark ? demo::darkSetup(hero, t) : demo::litSetup(level, t);
    renderer->particles().update(1.0f / 60.0f);
    renderer->beginFrame(setup);
    demo::submitMoving(level, t, *renderer);
    if (unmerged) {
      for (const demo::Piece& p : level.fixed) renderer->submit(p.mesh, p.position, {}, p.scale, p.material);
    }
    demo::submitHero(hero, t, *renderer);
    demo::drawHud(renderer->ui(), 1240, 0.6f, {0.3f, 0.2f, 0});
    // Everything up to here is counted as CPU time; from flush onward the time belongs to the
    // whole frame alone.
    const auto built = Clock::now();
    renderer->flush();
    window->present();
    // Waits until the GPU is done. Without it, queued work would spill into the clear-and-present
    // measurement that follows.
    gl.Finish();
    const auto done = Clock::now();
    // The floor: nothing but a clear and a present.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    window->present();
    gl.Finish();
    const auto floorDone = Clock::now();
    // Warm-up frames run the full loop, the bare frame included, and are dropped only here, so
    // first-use costs stay out of the series.
    if (i < warmUp) continue;
    frame.push_back(ms(done - start));
    cpu.push_back(ms(built - start));
    // Starts from done, so the bare frame shares no time with the measured one.
    bare.push_back(ms(floorDone - done));
  }
  const engine::render::FrameStats& st = renderer->stats();
  std::printf("per frame: %d instances submitted, %d culled, %d draw calls, %d lights, %d particles, %d UI quads\n", st.submitted,
              st.culled, st.drawCalls, st.lights, st.particles, st.uiQuads);
  const Summary f = summarise(frame), b = summarise(bare), c = summarise(cpu);
  std::printf("frame (build + draw + glFinish): median %.2f ms, p99 %.2f ms, worst %.2f ms over %d frames\n", f.median, f.p99,
              f.worst, frames);
  std::printf("floor (clear + present + glFinish): median %.2f ms, p99 %.2f ms\n", b.median, b.p99);
  std::printf("CPU building the frame outside GL: median %.3f ms, p99 %.3f ms\n", c.median, c.p99);
  return 0;
}
