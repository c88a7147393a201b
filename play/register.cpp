/*
 * Registers the record and the sound pool with the class registry.
 */
#include "play/register.h"

#include "platform/registry.h"
#include "play/GameManager.h"
#include "play/SoundFXpooler.h"

void registerPlayClasses() {
  kv::registerClass<GameManager>();
  kv::registerClass<SoundFXpooler>();
}
