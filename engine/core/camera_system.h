// The camera rig, step 7 of the frame: virtual cameras follow their targets, and the brain
// moves the main camera to the live one, blending when it changes.
#pragma once
#include <cstdint>

#include "engine/core/world.h"

namespace engine {

class CameraSystem {
 public:
  explicit CameraSystem(World& world) : world_(world) {}
  void tick(float scaledDt);

 private:
  World& world_;
  std::uint64_t activationSerial_ = 0;  // the most recently activated camera wins among equals
};

}  // namespace engine
