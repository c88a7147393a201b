// A read-only look into the running game for the browser tests and anyone at the page's
// console: Module.karveloProbe(["Coin", ...]) gives JSON of the active screen, the character's
// position, whether the light is on, what can be touched where (in CSS pixels of the page), the
// save's state and the asked save keys. It changes nothing, so it is always compiled in.
#pragma once
#include <string>
#include <vector>

#include "app/web/web_game.h"

namespace web {

std::string probeJson(WebGame& game, const std::vector<std::string>& keys);

}  // namespace web
