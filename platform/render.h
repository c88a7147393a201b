// What the renderer draws: meshes with a material, and point lights.
#pragma once
#include <cstdint>

#include "platform/math.h"
#include "platform/scene.h"

namespace kv {

enum class Mesh : std::uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Cone, Torus, Coin, Spike, Blade, Star };

struct Material {
  Colour colour{};
  Colour emission{0, 0, 0, 1};  // light of its own, seen in the dark
  float shininess = 0.2f;
};

class MeshRenderer {
 public:
  static constexpr ComponentKind kind = ComponentKind::MeshRenderer;
  MeshRenderer() = default;
  explicit MeshRenderer(Object o) : obj_(o) {}
  explicit operator bool() const;
  Object object() const { return obj_; }
  bool enabled() const;
  void setEnabled(bool enabled) const;
  void set(Mesh mesh, Material material) const;  // scene building
  // Scene building: it never moves (level walls and floor), so the renderer may merge it.
  void setStatic(bool isStatic) const;
  // Scene building: drawn only while a light lights the whole level (a mark for the overview).
  void setOnlyInLevelLight(bool only) const;
  Mesh mesh() const;
  Material material() const;

 private:
  Object obj_;
};

// A point light at its object; a level light or the overview is a light with a large range.
class PointLight {
 public:
  static constexpr ComponentKind kind = ComponentKind::PointLight;
  PointLight() = default;
  explicit PointLight(Object o) : obj_(o) {}
  explicit operator bool() const;
  void set(Colour colour, float intensity, float range) const;
  bool enabled() const;
  void setEnabled(bool enabled) const;

 private:
  Object obj_;
};

}  // namespace kv
