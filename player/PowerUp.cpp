/*
 * Spawns the effect at this object's own position and rotation, then destroys the object, on the
 * player's touch or through Pickup.
 */
#include "player/PowerUp.h"

void PowerUp::describe(kv::ClassBuilder<PowerUp>& c) {
  c.field("pickupEffect", &PowerUp::pickupEffect).op("Pickup", &PowerUp::Pickup);
}

void PowerUp::onVolumeEntered(kv::Object other) {
  if (other.compareTag("Player")) Pickup();
}

void PowerUp::Pickup() {
  const kv::Object self = object();
  kv::instantiate(pickupEffect, self.position(), self.rotation());
  kv::destroy(self);
}
