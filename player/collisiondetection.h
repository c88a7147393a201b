// What touching the level does to the player: walls and spikes kill, coins and light charges
// are collected, TNT goes off a second after it is touched, the goal wins the level.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/sequence.h"

class collisiondetection : public kv::BehaviourOf<collisiondetection> {
 public:
  static constexpr std::string_view kClassName = "collisiondetection";

  kv::Object light;
  kv::Object tuto;
  kv::Object tutotxt;
  std::int32_t highLevel = 0;
  kv::Animator animator;
  kv::SequenceHandle co;

  void onBegin() override;
  void onSolidContact(kv::Object other) override;
  void onVolumeEntered(kv::Object other) override;

  // The revive offer with its countdown, which reloads the scene when it runs out.
  kv::TimedSequence gameOver(float ActionDuration);
  // The final loss: the panel without the revive offer, no countdown, no reload.
  void LoseDirectly();
  kv::TimedSequence victory();
  // Stops the game-over countdown; the revive calls it.
  void StopIt();

  static void describe(kv::ClassBuilder<collisiondetection>& c);

 private:
  void death();
  void collectCoin(kv::Object coin);
  void takeLight(kv::Object pickup);
  void armTnt(kv::Object tnt);
  void detonate(kv::Object tnt);
  void playClip(int index);
  kv::Object leaveEffect(int index, kv::Vec3 at);
  void setMovement(bool enabled);
};
