/*
 * Registers seven behaviour classes with the registry. A class added here needs its header
 * included as well, because the template call names the type itself.
 */
#include "player/register.h"

#include "platform/registry.h"
#include "player/AnimationEvents.h"
#include "player/MovementPlayer.h"
#include "player/PlayerController.h"
#include "player/PowerUp.h"
#include "player/SpikeMove.h"
#include "player/collisiondetection.h"
#include "player/rotateBlade.h"

void registerPlayerClasses() {
  kv::registerClass<AnimationEvents>();
  kv::registerClass<MovementPlayer>();
  kv::registerClass<PlayerController>();
  kv::registerClass<PowerUp>();
  kv::registerClass<SpikeMove>();
  kv::registerClass<rotateBlade>();
  kv::registerClass<collisiondetection>();
}
