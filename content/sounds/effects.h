// The play-mode sound effects. Each fills a mix already sized to the effect's length.
#pragma once
#include "content/sounds/mix.h"

namespace engine::sounds {

void footstep(Mix& mix);
void coin(Mix& mix);
void lightPickup(Mix& mix);
void gameOver(Mix& mix);
void victory(Mix& mix);
void death(Mix& mix);
void explosion(Mix& mix);

}  // namespace engine::sounds
