/*
 * Compiles and links a shader pair in two steps, so that the driver can work between them. start()
 * issues all the GL calls without a query, and settle() makes the first one, which may wait. The
 * stage names double as the state: non-zero means an answer is still due, and afterwards program_
 * alone tells success from failure.
 */
#include "engine/render/shader_program.h"

#include <vector>

namespace engine::render {

namespace {

// GLSL wants the version directive ahead of everything else, so this is the first of the strings
// passed to the driver.
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler2D;\n";

GLuint compile(const GlFunctions& gl, GLenum stage, const char* defines, const char* source) {
  const GLuint shader = gl.CreateShader(stage);
  const char* parts[] = {kHeader, defines, "\n#line 1\n", source};
  gl.ShaderSource(shader, 4, parts, nullptr);
  gl.CompileShader(shader);
  return shader;
}

// The compiler's message on a stage that failed, in the log; false then.
bool compiled(const GlFunctions& gl, const LogSink& log, const char* name, GLenum stage, GLuint shader) {
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so the text is a valid empty string when the driver has no message.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  writeLog(log, std::string("render: shader '") + name + (stage == GL_VERTEX_SHADER ? "' vertex" : "' fragment") +
                    " stage does not compile: " + text.data());
  return false;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) gl_->DeleteProgram(program_);
}

void ShaderProgram::start(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource,
                          const char* fragmentSource, const char* defines) {
  gl_ = &gl;
  log_ = log;
  // Keeps the pointer, not a copy: the name must live until settle() has logged with it.
  name_ = name;
  stages_[0] = compile(gl, GL_VERTEX_SHADER, defines, vertexSource);
  stages_[1] = compile(gl, GL_FRAGMENT_SHADER, defines, fragmentSource);
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, stages_[0]);
  gl.AttachShader(program_, stages_[1]);
  gl.LinkProgram(program_);
}

bool ShaderProgram::settle() {
  // Also the way out when start() was never called: program_ is 0 then, and the answer is false.
  if (stages_[0] == 0 && stages_[1] == 0) return program_ != 0;  // settled before
  const GlFunctions& gl = *gl_;
  GLint linked = 0;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &linked);
  // a stage that does not compile is what the log names, before any link message
  bool stagesOk = true;
  if (linked != GL_TRUE) {
    stagesOk = compiled(gl, log_, name_, GL_VERTEX_SHADER, stages_[0]);
    // compiled() stands before && so that the fragment stage is queried and logged even if the
    // vertex stage has already failed.
    stagesOk = compiled(gl, log_, name_, GL_FRAGMENT_SHADER, stages_[1]) && stagesOk;
  }
  for (GLuint& shader : stages_) {
    // GL only marks an attached shader for deletion; it goes when the program does.
    gl.DeleteShader(shader);
    shader = 0;
  }
  if (linked == GL_TRUE) return true;
  if (stagesOk) {
    GLint length = 0;
    gl.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
    writeLog(log_, std::string("render: shader '") + name_ + "' does not link: " + text.data());
  }
  gl.DeleteProgram(program_);
  program_ = 0;
  return false;
}

}  // namespace engine::render
