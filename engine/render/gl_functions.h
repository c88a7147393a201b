// The OpenGL ES 3.0 entry points the renderer uses, loaded at run time through SDL so the
// same code runs on a phone's ES driver and on a desktop driver. One table per context.
#pragma once
// Must stand before the include. With 0 the Khronos header gives the constants and the
// PFNGL...PROC pointer types but declares no gl functions, so nothing here needs a GL library at
// link time. A call written as glClear(...) by mistake then fails to compile instead of going
// round the table.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::render {

// One row per entry point: pointer type, member name, GL name. The list is expanded once for the
// members of GlFunctions and once for the lookups in load(), so a new row adds both and the two
// can't drift apart. The row for glClear becomes `PFNGLCLEARPROC Clear = nullptr;` in the struct,
// and in load() a lookup of "glClear" cast to that type, with its null check. The type must belong
// to the name: the cast checks nothing, and a wrong pair compiles but calls the driver with the
// wrong signature. Each row but the last ends in a backslash, and a // comment between rows would
// swallow the rest of the list.
#define KARVELO_GL_FUNCTIONS(X)                                                                                \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                                    \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                                             \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                                              \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                                           \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                                          \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                                              \
  X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                                                \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                                              \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                                             \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                                                    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)                         \
  X(PFNGLCLEARPROC, Clear, glClear)                                                                            \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                                             \
  X(PFNGLCLEARDEPTHFPROC, ClearDepthf, glClearDepthf)                                                          \
  X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                                                                \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                                    \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                                    \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                                       \
  X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                                    \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                                     \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                                    \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)                                  \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                                       \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                                                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                                     \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                                                \
  X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                                                \
  X(PFNGLDISABLEPROC, Disable, glDisable)                                                                      \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                                             \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced, glDrawArraysInstanced)                                  \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                                       \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced)                            \
  X(PFNGLENABLEPROC, Enable, glEnable)                                                                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)                      \
  X(PFNGLFINISHPROC, Finish, glFinish)                                                                         \
  X(PFNGLFLUSHPROC, Flush, glFlush)                                                                            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer)                      \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)                               \
  X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                                                \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                                             \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                                              \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                                           \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                                          \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                                              \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                                                 \
  X(PFNGLGETERRORPROC, GetError, glGetError)                                                                   \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                                          \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                                        \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                                       \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                                           \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                                          \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                                                                \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                                     \
  X(PFNGLINVALIDATEFRAMEBUFFERPROC, InvalidateFramebuffer, glInvalidateFramebuffer)                            \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                                          \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                                          \
  X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                                             \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                                             \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage)                                  \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                                                                      \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                                       \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                                             \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                                                    \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                                                    \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                                                \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                                                \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                                                \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                                                \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                                                \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                                           \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                                             \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)                                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                                  \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)

// A plain table of driver pointers that owns nothing and needs no cleanup. It doesn't record which
// context it was loaded for: a call through it acts on the context current on the calling thread,
// and on some platforms the pointers themselves hold only for the context that was current during
// the lookup. So load() belongs after the context has been made current and before the first call
// through a member. After a failed load() the table is partly filled, the missing entry is null,
// and calling that entry is undefined behaviour. Adding a row makes that function a requirement,
// since load() has no notion of an optional entry.
struct GlFunctions {
// The null default gives a table that hasn't been loaded a known state, so an entry can be
// compared with nullptr; without it the pointers of a default-initialised table would be
// indeterminate. The macro takes the same three arguments as the one in load() but leaves `name`
// unused, because the member is called without the gl prefix, as in gl().GetString(...).
#define KARVELO_GL_MEMBER(type, member, name) type member = nullptr;
  // No semicolon follows, as each expanded row brings its own. The members stand in the order of
  // the list, which is also the order load() looks them up in, and so decides which name is
  // reported when several are missing.
  KARVELO_GL_FUNCTIONS(KARVELO_GL_MEMBER)
#undef KARVELO_GL_MEMBER

  // Fills every entry through `lookup`; false with the first missing name in `missing`.
  bool load(void* (*lookup)(const char* name), std::string* missing);
};

}  // namespace engine::render
