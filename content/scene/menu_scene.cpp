#include "content/scene/scene0.h"

namespace content {

void buildMenu(Scene0&) {}

}  // namespace content
