/*
 * Copies the window's back buffer into memory, turns it the right way up and hands such a picture
 * to stb_image_write as a PNG.
 */
#include "engine/render/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>

namespace engine::render {

void readBackBuffer(const GlFunctions& gl, int width, int height, std::vector<std::uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  // Framebuffer 0 is the window itself; it stays bound afterwards.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.ReadBuffer(GL_BACK);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL hands the bottom row first.
  for (int y = 0; y < height / 2; ++y) {
    // Swaps rows from both ends towards the middle, in place. With height 5, rows 0 and 4 and rows
    // 1 and 3 change places and row 2 stays.
    std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(row) * y, rgba.begin() + static_cast<ptrdiff_t>(row) * (y + 1),
                     rgba.begin() + static_cast<ptrdiff_t>(row) * (height - 1 - y));
  }
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, const LogSink& log) {
  // The size check keeps the PNG writer from reading past the end of a buffer that is too short.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    writeLog(log, "render: no picture to write to " + path);
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    writeLog(log, "render: cannot write the screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace engine::render
