// karvelo --bench: the largest level drawn in the window with the light on (the worst case),
// against an empty frame (clear and present) measured in the same run as the floor.
#pragma once
#include "app/karvelo/desktop.h"

namespace desktop {
int runBench(DesktopOptions options, double seconds);
}
