/*
 * Flattens a character's object tree into lists of its enabled meshes and lights, placed in the
 * space of the root. figureOf starts with an identity pose, and walk goes down depth first,
 * passing each object's combined pose on to its children. The parts therefore come out in child
 * order, which lets two figures be compared index by index.
 */
#include "figure_parts.h"

namespace look {

namespace {

struct Pose {
  kv::Vec3 position{};
  kv::Quat rotation{};
  kv::Vec3 scale{1, 1, 1};
};

// The cast is unchecked, so T must be the type stored for kind. An empty slot gives null.
template <class T>
const T* component(const engine::ObjectRecord& r, kv::ComponentKind kind) {
  return static_cast<const T*>(r.components[static_cast<std::size_t>(kind)].get());
}

void walk(const engine::World& world, kv::ObjectId id, const Pose& parent, bool isRoot, Figure& out) {
  const engine::ObjectRecord* r = world.get(id);
  // An inactive child is skipped with everything below it. The root is exempt, so a character that
  // is switched off can still be measured.
  if (!r || (!isRoot && !r->activeSelf)) return;
  Pose me;
  if (!isRoot) {
    // The parent's scale stretches the offset before its rotation turns it: an offset of 2 along x
    // under a scale of 0.5 becomes 1.
    const kv::Vec3 sp{parent.scale.x * r->localPosition.x, parent.scale.y * r->localPosition.y,
                      parent.scale.z * r->localPosition.z};
    me.position = parent.position + parent.rotation.rotate(sp);
    me.rotation = parent.rotation * r->localRotation;
    me.scale = {parent.scale.x * r->localScale.x, parent.scale.y * r->localScale.y, parent.scale.z * r->localScale.z};
  }
  if (const auto* m = component<engine::MeshRendererComponent>(*r, kv::ComponentKind::MeshRenderer); m && m->enabled)
    out.meshes.push_back({m->mesh, m->material, me.position, me.rotation, me.scale});
  if (const auto* l = component<engine::PointLightComponent>(*r, kv::ComponentKind::PointLight); l && l->enabled)
    out.lights.push_back({me.position, l->colour, l->intensity, l->range});
  for (kv::ObjectId child : r->children) walk(world, child, me, false, out);
}

}  // namespace

Figure figureOf(const engine::World& world, kv::ObjectId root) {
  Figure f;
  walk(world, root, {}, true, f);
  return f;
}

}  // namespace look
