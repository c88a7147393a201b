// The renderer's GL entry points in the browser: emscripten's GL library is the WebGL2
// binding itself, so its functions are the entry points, linked in directly (only those the
// renderer uses, where a lookup by name would pull in every GL function there is).
#pragma once
#include "engine/render/gl_functions.h"

namespace engine::web {

void loadWebGlFunctions(render::GlFunctions& gl);

}  // namespace engine::web
