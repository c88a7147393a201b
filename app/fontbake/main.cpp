// Bakes the UI fonts' distance-field atlas and paints the UI pictures once, when the web
// version is built, into the files the renderer reads them from (RendererOptions::fontCache and
// pictureBake). The browser game is handed both files in its packed data, so even a first visit
// starts without making either, the slowest part of a start on one thread. Built for
// WebAssembly and run under Node: the bakes' keys are computed as the browser computes them.
//
//   node --no-experimental-fetch karvelo-font-bake.js REGULAR.ttf BOLD.ttf FONTS_OUT PICTURES_OUT
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/icon_pictures.h"

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: karvelo-font-bake REGULAR.ttf BOLD.ttf FONTS_OUT PICTURES_OUT\n");
    return 2;
  }
  const std::string out = argv[3];
  const std::string picturesOut = argv[4];
  std::remove(out.c_str());  // a bake is made afresh, never read back
  bool failed = false;
  const engine::render::LogSink log = [&](const std::string& line) {
    std::fprintf(stderr, "karvelo-font-bake: %s\n", line.c_str());
    failed = true;
  };
  const auto fontsStart = std::chrono::steady_clock::now();
  engine::render::FontAtlas atlas;
  if (!atlas.bake(argv[1], argv[2], log, out) || failed) return 1;
  const double fontsMs = msSince(fontsStart);

  const auto picturesStart = std::chrono::steady_clock::now();
  const engine::render::PictureAtlas pictures = engine::render::paintPictures();
  const double picturesMs = msSince(picturesStart);
  if (const std::string failure = engine::render::keepPictures(pictures, picturesOut); !failure.empty()) {
    std::fprintf(stderr, "karvelo-font-bake: %s\n", failure.c_str());
    return 1;
  }

  // read back as a start would, so a bake the renderer would refuse fails the build
  engine::render::FontAtlas check;
  if (!check.bake(argv[1], argv[2], log, out) || !check.fromCache() || failed) {
    std::fprintf(stderr, "karvelo-font-bake: %s does not read back as the fonts' bake\n", out.c_str());
    return 1;
  }
  const std::optional<engine::render::PictureAtlas> back = engine::render::readPictures(picturesOut, log);
  if (!back || back->rgba != pictures.rgba || failed) {
    std::fprintf(stderr, "karvelo-font-bake: %s does not read back as the pictures painted\n", picturesOut.c_str());
    return 1;
  }
  std::printf("fonts baked in %.0f ms into %s; the %dx%d UI pictures painted in %.0f ms into %s\n", fontsMs, out.c_str(),
              pictures.width, pictures.height, picturesMs, picturesOut.c_str());
  return 0;
}
