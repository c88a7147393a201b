// Makes the ad controllers known to the class registry, so the scene and scripts reach them by name.
#pragma once

void registerAdsClasses();
