/*
 * Measures the safe area through the computed padding of one hidden element, made on the first
 * call and kept for later ones.
 */
#include "engine/web/safe_area.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// CSS gives the insets only to styles: an invisible element padded by them is measured.
EM_JS(void, karvelo_safe_area, (float* out), {
  var probe = document.getElementById("karvelo-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "karvelo-safe-area";
    // Fixed, invisible and closed to pointer events, so its padding neither shifts the page nor
    // takes touches from the game.
    probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  var s = getComputedStyle(probe);
  var sides = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
});

}  // namespace

SafeAreaInsets readSafeAreaInsets() {
  float sides[4] = {0, 0, 0, 0};
  // The script writes into this array through the heap in the struct's order: "47px" becomes 47,
  // and an unreadable value 0.
  karvelo_safe_area(sides);
  return {sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace engine::web
