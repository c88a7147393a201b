#include "engine/render/shader_program.h"

#include <vector>

namespace engine::render {

namespace {

constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler2D;\n";

GLuint compile(const GlFunctions& gl, const LogSink& log, const char* name, GLenum stage, const char* defines,
               const char* source) {
  const GLuint shader = gl.CreateShader(stage);
  const char* parts[] = {kHeader, defines, "\n#line 1\n", source};
  gl.ShaderSource(shader, 4, parts, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  writeLog(log, std::string("render: shader '") + name + (stage == GL_VERTEX_SHADER ? "' vertex" : "' fragment") +
                    " stage does not compile: " + text.data());
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) gl_->DeleteProgram(program_);
}

bool ShaderProgram::build(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource,
                          const char* fragmentSource, const char* defines) {
  gl_ = &gl;
  const GLuint vs = compile(gl, log, name, GL_VERTEX_SHADER, defines, vertexSource);
  const GLuint fs = compile(gl, log, name, GL_FRAGMENT_SHADER, defines, fragmentSource);
  if (vs == 0 || fs == 0) {
    if (vs != 0) gl.DeleteShader(vs);
    if (fs != 0) gl.DeleteShader(fs);
    return false;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vs);
  gl.AttachShader(program_, fs);
  gl.LinkProgram(program_);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  gl.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  gl.GetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
  writeLog(log, std::string("render: shader '") + name + "' does not link: " + text.data());
  gl.DeleteProgram(program_);
  program_ = 0;
  return false;
}

}  // namespace engine::render
