// The records behind the handles. Every Bullet object points back at its record through its
// user pointer, so a query hit or a broadphase pair leads straight to the engine's user id.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/shape_storage.h"
#include "engine/physics/handles.h"
#include "engine/physics/world.h"

namespace engine::physics {

enum class EntityKind : std::uint8_t { Collider, Character, Body };

struct Entity {
  EntityKind kind = EntityKind::Collider;
  UserId userId = kNoUser;
  // Unique over the world's life (unlike slots, which are reused): keys touches and overlaps,
  // and orders events by creation.
  std::uint32_t serial = 0;
  int group = 0;
  bool trigger = false;
  bool inWorld = false;
  btCollisionObject* object = nullptr;
  ShapeStorage shape;

  const btConvexShape* convex() const { return shape.get(); }
  bool solid() const { return !trigger && kind != EntityKind::Character; }
};

inline Entity* entityOf(const btCollisionObject* object) {
  return object ? static_cast<Entity*>(object->getUserPointer()) : nullptr;
}

struct ColliderRecord : Entity {
  btCollisionObject body;
  bool moving = false;
  bool enabled = true;
  bool boundsStale = false;
  bool translates = false;  // has been moved, not only turned, since it was made
  int movingIndex = -1;     // in the world's list of translating colliders, while in the world
};

// A body a character touches, by the body's serial.
struct Touch {
  std::uint32_t serial = 0;
  UserId userId = kNoUser;
  bool operator<(const Touch& o) const { return serial < o.serial; }
  bool operator==(const Touch& o) const { return serial == o.serial; }
};

struct CharacterRecord : Entity {
  btCollisionObject body;
  CharacterState state;
  std::vector<Touch> blockers;     // what stopped a move since the last step
  std::vector<Touch> touches;      // what the capsule touched at the last step
  std::vector<Touch> nextTouches;  // scratch for the step being gathered
  std::uint64_t frame = 0;         // the step after which `frameDisplacement` began
  Vec3 frameDisplacement{};
};

struct BodyRecord : Entity {
  std::optional<btRigidBody> body;
  bool enabled = true;
};

}  // namespace engine::physics
