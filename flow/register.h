// Makes the back-key quit known to the class registry, so the scene and scripts reach it by name.
#pragma once

void registerFlowClasses();
