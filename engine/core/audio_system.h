// Audio players on game time, step 7 of the frame: clips run on and end, one-shots fade out
// of the list. The hosts mirror what they find here into real sound.
#pragma once
#include "engine/core/world.h"

namespace engine {

class AudioSystem {
 public:
  explicit AudioSystem(World& world) : world_(world) {}
  void tick(float scaledDt);

 private:
  World& world_;
};

}  // namespace engine
