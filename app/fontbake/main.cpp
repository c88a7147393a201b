// Bakes the UI fonts' distance-field atlas once, when the web version is built, into the file
// the renderer keeps its bake in between starts. The browser game is handed that file in its
// packed data, so even a first visit starts without the bake, the slowest part of a start on
// one thread. Built for WebAssembly and run under Node: the bake's key is computed as the
// browser computes it. Also times the UI pictures, which are painted at every start.
//
//   node --no-experimental-fetch karvelo-font-bake.js REGULAR.ttf BOLD.ttf OUT
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/icon_pictures.h"

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: karvelo-font-bake REGULAR.ttf BOLD.ttf OUT\n");
    return 2;
  }
  const std::string out = argv[3];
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

  // read back as a start would, so a bake the renderer would refuse fails the build
  engine::render::FontAtlas check;
  if (!check.bake(argv[1], argv[2], log, out) || !check.fromCache() || failed) {
    std::fprintf(stderr, "karvelo-font-bake: %s does not read back as the fonts' bake\n", out.c_str());
    return 1;
  }
  std::printf("fonts baked in %.0f ms into %s; the %dx%d UI pictures paint in %.0f ms\n", fontsMs, out.c_str(),
              pictures.width, pictures.height, picturesMs);
  return 0;
}
