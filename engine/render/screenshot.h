// Reading the finished frame back and writing it as a PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl_functions.h"
#include "engine/render/log_sink.h"

namespace engine::render {

// The window's back buffer as RGBA bytes, top row first.
void readBackBuffer(const GlFunctions& gl, int width, int height, std::vector<std::uint8_t>& rgba);

// False, after a log line, when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, const LogSink& log);

}  // namespace engine::render
