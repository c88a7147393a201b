// The built-in meshes, generated in code. Sizes, so scene building can scale them:
//   Box       1 x 1 x 1, centred.
//   Cylinder  diameter 1, height 2 (y -1..1), like the capsule it often stands in for.
//   Capsule   diameter 1, height 2 (y -1..1).
//   Sphere    diameter 1.
//   Plane     1 x 1 on x/z at y = 0, facing up (one-sided).
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5.
//   Torus     ring in the x/z plane, outer diameter 1, tube diameter 0.3.
//   Coin      upright disc facing z, diameter 1, thickness 0.12, raised rim and face.
//   Spike     a trap tile: a 3 x 3 bed of slender spikes on a 1 x 1 plate, y -0.5..0.5.
//   Blade     a flat two-edged blade along x, length 1, width 0.18, 0.05 thick.
//   Star      five-pointed faceted star facing z, outer diameter 1, 0.24 thick.
// Triangles wind so that cross(b - a, c - a) points out of the surface.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace engine::render {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;

  // Adds a vertex and returns its index.
  std::uint16_t vertex(kv::Vec3 position, kv::Vec3 normal);
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  // A flat triangle with its own vertices, its normal from its corners.
  void flatTriangle(kv::Vec3 a, kv::Vec3 b, kv::Vec3 c);
  void flatQuad(kv::Vec3 a, kv::Vec3 b, kv::Vec3 c, kv::Vec3 d);
  // Turns every triangle whose winding disagrees with its vertex normals.
  void orientTriangles();
};

inline constexpr int kMeshCount = static_cast<int>(kv::Mesh::Star) + 1;

// Far: a lighter version for when the mesh covers only a few pixels (the overview).
enum class MeshDetail : std::uint8_t { Near, Far };
inline constexpr int kDetailCount = 2;

MeshData buildMesh(kv::Mesh mesh, MeshDetail detail = MeshDetail::Near);

// Radius of a sphere about the origin holding the whole mesh, for culling.
float meshBoundingRadius(kv::Mesh mesh);

}  // namespace engine::render
