// gl3.h first and with its prototypes: gl_functions.h asks for none.
#include <GLES3/gl3.h>
#undef GL_GLES_PROTOTYPES

#include "engine/web/gl_entry_points.h"

namespace engine::web {

void loadWebGlFunctions(render::GlFunctions& gl) {
#define KARVELO_GL_DIRECT(type, member, name) gl.member = &::name;
  KARVELO_GL_FUNCTIONS(KARVELO_GL_DIRECT)
#undef KARVELO_GL_DIRECT
}

}  // namespace engine::web
