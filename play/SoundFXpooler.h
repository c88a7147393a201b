// The pool of ready-made sound players that play-mode effects are played through, so a
// footstep or a pickup never creates an object while a player is free.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"

class SoundFXpooler : public kv::BehaviourOf<SoundFXpooler> {
 public:
  static constexpr std::string_view kClassName = "SoundFXpooler";

  static inline kv::Ref<SoundFXpooler> current;
  kv::Object pooledObject;  // template: an object carrying an audio player
  std::int32_t pooledAmount = 10;
  bool willGrow = true;
  std::vector<kv::Object> pooledObjects;  // free while inactive, busy while active

  void onCreated() override;
  void onBegin() override;

  // A free pooled object, not yet activated; empty when every one is busy and the pool
  // may not grow.
  kv::Object GetpooledObject();

  static void describe(kv::ClassBuilder<SoundFXpooler>& c);

 private:
  kv::Object makeCopy();
};
