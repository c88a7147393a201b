// Makes the play-mode record and the sound pool known to the class registry, so the scene
// and scripts reach them by name.
#pragma once

void registerPlayClasses();
