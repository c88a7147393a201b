#include "content/scene/scene0.h"

namespace content {

void buildAds(Scene0&) {}

}  // namespace content
