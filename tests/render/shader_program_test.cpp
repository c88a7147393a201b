// A shader that does not build is told once, naming the program and the stage, whether the
// program is built in one go or handed to the driver first and settled later, and such a
// program is never used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/shader_program.h"
#include "gl_fixture.h"

namespace engine::render {
namespace {

constexpr const char* kVertex =
    "layout(location = 0) in vec2 a_position;\nvoid main() { gl_Position = vec4(a_position, 0, 1); }\n";
constexpr const char* kFragment = "out vec4 colour;\nvoid main() { colour = vec4(1); }\n";
constexpr const char* kBroken = "void main() { this is not glsl }\n";
// compiles on its own, but reads what the vertex stage never writes: the link refuses it
constexpr const char* kUnmatched = "in vec3 v_never;\nout vec4 colour;\nvoid main() { colour = vec4(v_never, 1); }\n";

class ShaderBuild : public GlTest {};

TEST_F(ShaderBuild, EachFailureIsToldOnceAndLeavesNoProgram) {
  struct Case {
    const char* what;
    const char* vertex;
    const char* fragment;
    std::vector<std::string> lines;  // what each log line contains, in order
  };
  const Case cases[] = {
      {"both stages good", kVertex, kFragment, {}},
      {"the vertex stage broken", kBroken, kFragment, {"shader 'test' vertex stage does not compile"}},
      {"the fragment stage broken", kVertex, kBroken, {"shader 'test' fragment stage does not compile"}},
      {"both broken",
       kBroken,
       kBroken,
       {"shader 'test' vertex stage does not compile", "shader 'test' fragment stage does not compile"}},
      {"stages that do not fit", kVertex, kUnmatched, {"shader 'test' does not link"}},
  };
  const GlFunctions& gl = window_->gl();
  for (const Case& c : cases) {
    for (const bool inHalves : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (inHalves ? ", started then settled" : ", built at once"));
      std::vector<std::string> log;
      const LogSink sink = [&](const std::string& l) { log.push_back(l); };
      ShaderProgram program;
      bool built = false;
      if (inHalves) {
        program.start(gl, sink, "test", c.vertex, c.fragment);
        EXPECT_TRUE(log.empty()) << "nothing is known before settle()";
        built = program.settle();
        EXPECT_EQ(program.settle(), built) << "a second settle() gives the same answer";
      } else {
        built = program.build(gl, sink, "test", c.vertex, c.fragment);
      }
      EXPECT_EQ(built, c.lines.empty());
      EXPECT_EQ(program.id() != 0, built);
      ASSERT_EQ(log.size(), c.lines.size());
      for (std::size_t i = 0; i < log.size(); ++i) EXPECT_NE(log[i].find(c.lines[i]), std::string::npos) << log[i];
    }
  }
  EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace engine::render
