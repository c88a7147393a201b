// Makes the player's behaviours and the moving level objects known to the class registry,
// so the scene and scripts reach them by name.
#pragma once

void registerPlayerClasses();
