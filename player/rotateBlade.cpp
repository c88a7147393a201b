#include "player/rotateBlade.h"

#include "platform/math.h"
#include "platform/time.h"

void rotateBlade::describe(kv::ClassBuilder<rotateBlade>& c) { c.staticField("speed", &rotateBlade::speed); }

// Coins set the brisk spin, blades the slow one; whichever began last sets it for all.
void rotateBlade::onBegin() {
  if (object().compareTag("coin")) speed = 50;
  else if (object().compareTag("rb")) speed = 20;
}

void rotateBlade::onFrame() { object().rotate(kv::kUp, speed * kv::time::delta()); }
