#include "content/scene/scene0.h"

namespace content {

void buildPlay(Scene0&) {}

}  // namespace content
