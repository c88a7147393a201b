// Makes the play HUD's behaviours known to the class registry, so the scene and scripts
// reach them by name.
#pragma once

void registerHudClasses();
