// A character as the window draws it: every mesh part and light under its root, posed in
// the root's space the way the scene renderer composes a subtree (positions scaled by the
// parent's scale, scales multiplied axis by axis). Read from the live scene of the engine.
#pragma once
#include <vector>

#include "engine/core/world.h"
#include "platform/render.h"

namespace look {

struct MeshPart {
  kv::Mesh mesh;
  kv::Material material;
  kv::Vec3 position;  // in the root's space: feet at the origin, facing +z
  kv::Quat rotation;
  kv::Vec3 scale;
};

struct LightPart {
  kv::Vec3 position;
  kv::Colour colour;
  float intensity = 0;
  float range = 0;
};

struct Figure {
  std::vector<MeshPart> meshes;
  std::vector<LightPart> lights;
};

// What would be drawn of `root` were it active: its own inactive children (the power-up
// effects) are left out, as the window leaves them out.
Figure figureOf(const engine::World& world, kv::ObjectId root);

}  // namespace look
