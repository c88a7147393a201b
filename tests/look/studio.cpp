/*
 * Draws figures into pixel images through a hidden window, then joins the images into one sheet
 * and writes it as a PNG. Opening makes the window first and the renderer from it. The shot by
 * view adds a floor and a ready set-up, then hands over to the shot by set-up, which draws one
 * frame and reads it back. Joining and saving need only the images, not the studio.
 */
#include "studio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/render/screenshot.h"

namespace look {

namespace {

using engine::render::FrameSetup;

constexpr kv::Material kFloor{{0.22f, 0.21f, 0.24f, 1}};

}  // namespace

// The lens is narrower than the game's, so the play camera's angle fills a cell.
FrameSetup setupFor(View view) {
  FrameSetup s;
  s.vignette = 0;
  s.time = 0.5f;  // between two glints of the emissive parts
  if (view == View::Front) {
    s.camera.position = {1.4f, 1.35f, 3.8f};
    s.camera.rotation = kv::Quat::lookRotation(kv::Vec3{0, 0.8f, 0} - s.camera.position);
    s.camera.fovDegrees = 28;
  } else {
    // The camera sits about 11.2 from its target, where 10 degrees span roughly 2 units.
    s.camera.position = kFollowOffset;
    s.camera.rotation = kv::Quat::lookRotation(kv::Vec3{0, 0.6f, 0} - s.camera.position);
    s.camera.fovDegrees = 10;
  }
  // Dark leaves with the same camera as Play, so a figure's mask from a Play shot also fits its
  // Dark shot.
  if (view == View::Dark) return s;  // the game's dark: default ambient and fog, no level light
  s.levelLight.enabled = true;
  if (view == View::Front) s.levelLight.direction = {-0.45f, -0.7f, -0.55f};  // from the front
  s.ambient = {0.12f, 0.12f, 0.15f, 1};
  s.fog.enabled = false;
  return s;
}

std::unique_ptr<Studio> Studio::open(int cellWidth, int cellHeight, std::string* why) {
  std::unique_ptr<Studio> s(new Studio());
  std::string log;
  engine::desktop::WindowOptions o;
  o.title = "Karvelo look";
  o.width = cellWidth;
  o.height = cellHeight;
  o.hidden = true;
  o.resizable = false;
  o.vsync = false;
  o.log = [&log](const std::string& line) { log += line + "\n"; };
  s->window_ = engine::desktop::Window::open(o);
  if (s->window_) s->renderer_ = engine::render::Renderer::create(*s->window_);
  // A window that failed to open leaves the renderer null as well, so this one test covers both
  // failures.
  if (!s->renderer_) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (why) *why = "no OpenGL ES 3 renderer (SDL_VIDEODRIVER=" + std::string(driver ? driver : "unset") + "): " + log;
    return nullptr;
  }
  return s;
}

// The renderer was made from the window, so it goes first. Both are reset by hand because members
// would otherwise be destroyed after this body, when SDL has already quit.
Studio::~Studio() {
  renderer_.reset();
  window_.reset();
  SDL_Quit();
}

Image Studio::shoot(const Figure& figure, View view, const std::string& caption) {
  Figure onFloor = figure;
  // A box one unit high centred at -0.5 has its top at height 0, where the feet stand.
  onFloor.meshes.push_back({kv::Mesh::Box, kFloor, {0, -0.5f, 0}, {}, {9, 1, 9}});
  return shoot(onFloor, setupFor(view), caption);
}

Image Studio::shoot(const Figure& figure, const FrameSetup& setup, const std::string& caption) {
  engine::render::Renderer& r = *renderer_;
  r.particles().clear();
  r.beginFrame(setup);
  for (const MeshPart& p : figure.meshes) r.submit(p.mesh, p.position, p.rotation, p.scale, p.material);
  for (const LightPart& l : figure.lights) r.addLight({l.position, l.colour, l.intensity, l.range});
  if (!caption.empty()) {
    engine::render::TextStyle style;
    style.size = 70;
    style.bold = true;
    style.shrinkToFit = true;
    style.shadow = {0, 0, 0, 0.8f};
    r.ui().text({20, 10, r.ui().referenceWidth() - 40, 110}, caption, style);
  }
  r.flush();
  Image image;
  // Pixels are read after the flush has drawn them and before present, since a swap may leave the
  // back buffer undefined.
  r.readPixels(image.rgba, &image.width, &image.height);
  window_->present();
  return image;
}

// Measures first, then copies. Two cells of 480 by 320 make a row 4 + 484 + 484 = 972 wide, and
// two such rows are 324 + 324 + 4 = 652 high. Shorter rows and lower cells leave the black ground
// showing.
Image compose(const std::vector<std::vector<Image>>& rows) {
  constexpr int kGap = 4;
  Image out;
  for (const auto& row : rows) {
    int w = kGap;
    int h = 0;
    for (const Image& cell : row) {
      w += cell.width + kGap;
      h = std::max(h, cell.height);
    }
    out.width = std::max(out.width, w);
    out.height += h + kGap;
  }
  out.height += kGap;
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  // Every fourth byte from index 3 is alpha; the zero fill alone would leave the gaps transparent.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  int y0 = kGap;
  for (const auto& row : rows) {
    int x0 = kGap, h = 0;
    for (const Image& cell : row) {
      for (int y = 0; y < cell.height; ++y) {
        const auto* from = &cell.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(cell.width) * 4];
        auto* to =
            &out.rgba[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x0)) *
                      4];
        std::copy(from, from + static_cast<std::ptrdiff_t>(cell.width) * 4, to);
      }
      x0 += cell.width + kGap;
      h = std::max(h, cell.height);
    }
    y0 += h + kGap;
  }
  return out;
}

bool savePng(const std::string& path, const Image& image) {
  return engine::render::writePng(path, image.width, image.height, image.rgba,
                                  [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}

}  // namespace look
