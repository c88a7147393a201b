// Where the renderer writes its one-line failure messages. The game's diagnostic log is
// plugged in here; without one the lines go to standard error.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace engine::render {

using LogSink = std::function<void(const std::string& line)>;

inline void writeLog(const LogSink& sink, const std::string& line) {
  if (sink) {
    sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace engine::render
