// A linked GLSL ES 3.00 program. Sources are written without the version line; it and the
// precision defaults are prepended here, with optional #defines for shader variants.
#pragma once
#include <string>

#include "engine/render/gl_functions.h"
#include "engine/render/log_sink.h"

namespace engine::render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False, after a log line naming `name` and the compiler's message, when it does not build.
  bool build(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource, const char* fragmentSource,
             const char* defines = "") {
    start(gl, log, name, vertexSource, fragmentSource, defines);
    return settle();
  }
  // build() in two halves. start() hands the sources to the driver and asks for nothing back;
  // settle() waits for its answer. In a browser the GL runs in another process, which then
  // compiles while the game does other work in between; asking at once would wait for it.
  void start(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource, const char* fragmentSource,
             const char* defines = "");
  bool settle();

  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return gl_->GetUniformLocation(program_, name); }

 private:
  const GlFunctions* gl_ = nullptr;
  LogSink log_;
  const char* name_ = "";
  GLuint program_ = 0;
  GLuint stages_[2] = {0, 0};  // vertex, fragment: kept until settle() has the compiler's word
};

}  // namespace engine::render
