// The physics world on Bullet: colliders, trigger volumes, capsule characters and rigid bodies.
// It knows nothing of the scene: every body carries the engine's `UserId` for its object, and
// contacts and ray hits report those ids back.
//
// Colliders are solid or triggers, static or moving. Moving colliders are kinematic: the game
// (its tweens, its spinning blades) sets their pose every frame; static ones may be moved too,
// rarely. A disabled collider takes part in nothing: it does not block, is not hit by rays, and
// neither makes nor receives contacts or trigger entries.
//
// A character is an upright capsule driven by displacements (`move`): collide and slide against
// solid colliders and rigid bodies, never into them. It carries two switches:
//   - collision: whether its capsule makes contacts and trigger entries and pushes rigid bodies.
//     Switched off (a dead player), it still cannot walk through walls; its touches are forgotten,
//     so anything it still touches when switched back on is reported as a new contact.
//   - mover: whether `move` does anything. A disabled mover stands still and is out of the world
//     altogether (no contacts, no triggers, not pushed by moving obstacles).
// Characters ignore each other, and ignore colliders carrying their own user id. An object with
// a character should not have its capsule collider registered too (it would enter volumes on
// its own account): its collider switch is the character's collision switch.
//
// `step(dt)` runs once per frame: it pushes characters out of moving obstacles that ran into
// them, steps the rigid bodies and returns the contacts that began since the previous step. A
// solid contact counts both the obstacles that stopped a `move` since then and whatever lies
// within `contactMargin` of the capsule now. Trigger entries pair a trigger with a character,
// a moving collider or a rigid body; static colliders never enter a volume, and two volumes never
// enter each other (a coin beside a wall or inside another volume is not an entry).
//
// The steady-state frame (set poses, move, step, raycast) allocates nothing.
#pragma once
#include <memory>
#include <optional>

#include "engine/physics/events.h"
#include "engine/physics/handles.h"
#include "engine/physics/settings.h"
#include "engine/physics/shapes.h"

namespace engine::physics {

// What the most recent move of a character left.
struct CharacterState {
  Vec3 position{};        // the object's position: the capsule's middle is at position + centre
  bool grounded = false;  // ground within `groundProbe` below the capsule after the last move
  // Actual displacement of the last move / its dt; exactly zero when it was blocked, empty or
  // dt was 0.
  Vec3 velocity{};
  // All moves of the latest frame that moved the character, summed, / the last move's dt. A
  // frame's walk followed by a gravity move that the floor stops reads as the walk's speed here,
  // while `velocity` reads zero.
  Vec3 frameVelocity{};
  bool collisionEnabled = true;
  bool moverEnabled = true;
};

class World {
 public:
  explicit World(Settings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // colliders
  // `enabled` false: made as if setEnabled(false) had followed at once, without entering the world.
  // `order`: a place in creation order taken earlier with reserveOrder(), for a collider made
  // later than asked for; 0 takes the next one. Contacts are reported in creation order.
  ColliderId addCollider(UserId userId, const Shape& shape, const Pose& pose, bool trigger, bool moving, bool enabled = true,
                         std::uint32_t order = 0);
  std::uint32_t reserveOrder();
  bool setPose(ColliderId id, const Pose& pose);
  bool setShape(ColliderId id, const Shape& shape);  // a scale change
  bool setEnabled(ColliderId id, bool enabled);
  bool remove(ColliderId id);

  // characters; `centre` stays along world axes (the capsule does not turn with the object)
  CharacterId addCharacter(UserId userId, float radius, float height, Vec3 centre, Vec3 position);
  // Collide and slide by `displacement` (up to 4 sweeps); the position is updated at once.
  bool move(CharacterId id, Vec3 displacement, float dt);
  bool setPosition(CharacterId id, Vec3 position);  // a teleport: no sweep
  bool setCharacterShape(CharacterId id, float radius, float height, Vec3 centre);
  bool setCollisionEnabled(CharacterId id, bool enabled);
  bool setMoverEnabled(CharacterId id, bool enabled);
  const CharacterState* character(CharacterId id) const;  // null for an unknown handle
  bool remove(CharacterId id);

  // rigid bodies, moved by the dynamics under gravity; mass 0 or less makes a fixed body
  BodyId addRigidBody(UserId userId, const Shape& shape, float mass, const Pose& pose);
  bool addTorque(BodyId id, Vec3 torque);     // applied over the next step
  bool setPose(BodyId id, const Pose& pose);  // a teleport; velocities are kept
  bool setMass(BodyId id, float mass);
  bool setEnabled(BodyId id, bool enabled);
  std::optional<Pose> pose(BodyId id) const;
  std::optional<Vec3> angularVelocity(BodyId id) const;  // radians per second, world axes
  bool remove(BodyId id);

  // Once per frame; the events are valid until the next call.
  const StepEvents& step(float dt);

  // The nearest collider, character capsule or rigid body on the segment; `ignoreUserId` skips
  // one object (the camera's target, the bot's own character).
  std::optional<RayHit> raycast(Vec3 from, Vec3 to, bool ignoreTriggers, UserId ignoreUserId = kNoUser) const;

  const Settings& settings() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
