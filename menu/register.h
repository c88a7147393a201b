// Makes the menu controller known to the class registry, so the scene and scripts reach it by name.
#pragma once

void registerMenuClasses();
