#include "content/scene/scene0.h"

namespace content {

void buildHud(Scene0&) {}

}  // namespace content
