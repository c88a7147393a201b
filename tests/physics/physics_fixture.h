// A physics world on real Bullet with a floor, run frame by frame the way the engine does: the
// step first (its events collected here), then the moves of the frame.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/world.h"

namespace physics_test {

using engine::physics::CharacterId;
using engine::physics::ColliderId;
using engine::physics::Pose;
using engine::physics::Shape;
using engine::physics::SolidContactBegin;
using engine::physics::TriggerEnter;
using engine::physics::UserId;
using engine::physics::World;
using kv::Quat;
using kv::Vec3;

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr float kRadius = 0.5f;
inline constexpr float kHeight = 2.0f;
inline constexpr UserId kFloor = 1;
inline constexpr UserId kPlayer = 100;

class PhysicsTest : public ::testing::Test {
 protected:
  static engine::physics::Settings settingsFor(PhysicsTest* self) {
    engine::physics::Settings s;
    s.log = [self](std::string_view line) { self->logLines.emplace_back(line); };
    return s;
  }

  PhysicsTest() : world(settingsFor(this)) {}

  // A floor whose top is at y = 0.
  ColliderId addFloor() { return world.addCollider(kFloor, Shape::box({60, 1, 60}), at({0, -0.5f, 0}), false, false); }

  ColliderId addBox(UserId user, Vec3 size, Vec3 position, bool trigger = false, bool moving = false, Quat rotation = {}) {
    return world.addCollider(user, Shape::box(size), {position, rotation}, trigger, moving);
  }

  // The player's capsule: feet at `position`, 2 tall, 0.5 in radius.
  CharacterId addPlayer(Vec3 position) { return world.addCharacter(kPlayer, kRadius, kHeight, {0, 1, 0}, position); }

  static Pose at(Vec3 position) { return {position, {}}; }

  // One engine frame: the step, then `moves` (the game's onFrame).
  template <class Moves>
  void frame(Moves&& moves) {
    const auto& events = world.step(kDt);
    contacts.insert(contacts.end(), events.solidContacts.begin(), events.solidContacts.end());
    entries.insert(entries.end(), events.triggerEntries.begin(), events.triggerEntries.end());
    moves();
  }
  void frame() {
    frame([] {});
  }

  int contactsWith(UserId other) const {
    int n = 0;
    for (const SolidContactBegin& c : contacts) n += c.otherUserId == other ? 1 : 0;
    return n;
  }
  int entriesOf(UserId volume, UserId other) const {
    int n = 0;
    for (const TriggerEnter& e : entries) n += e.triggerUserId == volume && e.otherUserId == other ? 1 : 0;
    return n;
  }

  Vec3 position(CharacterId id) const { return world.character(id)->position; }

  std::vector<std::string> logLines;
  World world;
  std::vector<SolidContactBegin> contacts;
  std::vector<TriggerEnter> entries;
};

}  // namespace physics_test
