// The built-in meshes: closed where they should be, facing outward, the documented size,
// and inside the sphere the culling trusts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

#include "engine/render/mesh_shapes.h"

namespace engine::render {
namespace {

// Builds each mesh with buildMesh and judges the raw triangles against a table of expected boxes
// and traits. The parameterised tests take one row at a time; a second suite, derived from the
// first, runs the edge matching on the closed rows alone. The convex trait decides whether
// triangles are also held against the middle of the expected box, because on a ring or a star an
// outward face may well point towards it. The far details are checked in a loop over the same
// table, so one new row extends both kinds of test.
kv::Vec3 pos(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

struct Extent {
  kv::Mesh mesh;
  const char* name;
  kv::Vec3 lo, hi;
  bool closed;
  bool convex;
};

// Sizes are in mesh units before any scaling; the cylinder and the capsule are two units tall, the
// box only one. The star is not centred: its height from -0.41 to 0.5 puts the middle of its box
// at 0.045, which does no harm because the middle is used for convex rows only.
const Extent kShapes[] = {
    {kv::Mesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, true},
    {kv::Mesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, true},
    {kv::Mesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, true},
    {kv::Mesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, true},
    {kv::Mesh::Plane, "Plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false, false},
    {kv::Mesh::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, true},
    {kv::Mesh::Torus, "Torus", {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}, true, false},
    {kv::Mesh::Coin, "Coin", {-0.5f, -0.5f, -0.06f}, {0.5f, 0.5f, 0.06f}, true, false},
    {kv::Mesh::Spike, "Spike", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false, false},  // spikes stand open on the plate
    {kv::Mesh::Blade, "Blade", {-0.5f, -0.025f, -0.09f}, {0.5f, 0.025f, 0.09f}, true, false},
    {kv::Mesh::Star, "Star", {-0.48f, -0.41f, -0.12f}, {0.48f, 0.5f, 0.12f}, true, false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Extent. Without it a failing row would be printed as raw bytes.
void PrintTo(const Extent& e, std::ostream* out) { *out << e.name; }

class MeshShapes : public ::testing::TestWithParam<Extent> {};
// A fixture type of its own lets the watertight test have a shorter parameter list; tests declared
// on MeshShapes do not run for it.
class ClosedMeshShapes : public MeshShapes {};

std::vector<Extent> closedShapes() {
  std::vector<Extent> closed;
  for (const Extent& e : kShapes)
    if (e.closed) closed.push_back(e);  // the plane and the spikes stand open by design
  return closed;
}

TEST_P(MeshShapes, FitsItsDocumentedSizeAndCullingSphere) {
  const Extent& e = GetParam();
  const MeshData d = buildMesh(e.mesh);
  ASSERT_FALSE(d.indices.empty());
  // The corners start reversed and far outside, so the first vertex replaces both.
  kv::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  float farthest = 0;
  for (const MeshVertex& v : d.vertices) {
    const kv::Vec3 p = pos(v);
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    // Measured from the mesh's origin, not from the middle of its box. A corner of the unit box
    // lies sqrt(3 * 0.25) = 0.866 away, so its radius has to be at least that, less the small
    // allowance below.
    farthest = std::fmax(farthest, kv::length(p));
  }
  // Leaves room for round shapes whose outermost vertices just miss an axis. It works both ways: a
  // mesh that is too large fails like one that is too small.
  const float tol = 0.02f;
  EXPECT_NEAR(lo.x, e.lo.x, tol);
  EXPECT_NEAR(lo.y, e.lo.y, tol);
  EXPECT_NEAR(lo.z, e.lo.z, tol);
  EXPECT_NEAR(hi.x, e.hi.x, tol);
  EXPECT_NEAR(hi.y, e.hi.y, tol);
  EXPECT_NEAR(hi.z, e.hi.z, tol);
  EXPECT_LE(farthest, meshBoundingRadius(e.mesh) + 1e-4f) << "culling would drop a visible " << e.name;
}

TEST_P(MeshShapes, IndicesAreInRangeAndNormalsUnit) {
  const MeshData d = buildMesh(GetParam().mesh);
  ASSERT_EQ(d.indices.size() % 3, 0u);
  // The other tests look vertices up by index without a range check, so they rely on what is
  // asserted here.
  for (std::uint16_t i : d.indices) ASSERT_LT(i, d.vertices.size());
  for (const MeshVertex& v : d.vertices) {
    EXPECT_NEAR(kv::length({v.normal[0], v.normal[1], v.normal[2]}), 1.0f, 1e-3f);
  }
}

// Every edge, matched by position (flat faces have their own vertices), is shared by
// exactly two triangles running it in opposite directions: the surface is watertight
// and consistently wound, so back-face culling never opens a hole.
TEST_P(ClosedMeshShapes, SurfaceIsWatertightAndConsistentlyWound) {
  const Extent& e = GetParam();
  const MeshData d = buildMesh(e.mesh);
  // Rounds to a grid of 1/10000, so corners stored as separate vertices with tiny float
  // differences count as one place: 0.5 and 0.50001 both become 5000.
  auto key = [](kv::Vec3 p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  using Key = decltype(key(kv::Vec3{}));
  std::map<std::pair<Key, Key>, int> directed;
  for (size_t t = 0; t < d.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      // Together with the next line this walks the corner pairs 0-1, 1-2 and 2-0, keeping the
      // direction in which the triangle runs them.
      const Key a = key(pos(d.vertices[d.indices[t + static_cast<size_t>(k)]]));
      const Key b = key(pos(d.vertices[d.indices[t + static_cast<size_t>((k + 1) % 3)]]));
      if (a == b) continue;  // a degenerate sliver at a pole
      ++directed[{a, b}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : directed) {
    // Triangles ABC and BAD give A to B once and B to A once, which match. Were the second wound
    // ABD, A to B would count twice with no way back, and the edge would be open. Counts are
    // compared rather than required to be one, so an edge used twice in each direction passes too.
    const auto back = directed.find({edge.second, edge.first});
    if (back == directed.end() || back->second != count) ++open;
  }
  EXPECT_EQ(open, 0) << e.name << " has edges without a matching opposite edge";
}

TEST_P(MeshShapes, TrianglesFaceOutward) {
  const Extent& e = GetParam();
  const MeshData d = buildMesh(e.mesh);
  const kv::Vec3 centre = (e.lo + e.hi) * 0.5f;
  int inward = 0;
  for (size_t t = 0; t < d.indices.size(); t += 3) {
    const kv::Vec3 a = pos(d.vertices[d.indices[t]]), b = pos(d.vertices[d.indices[t + 1]]),
                   c = pos(d.vertices[d.indices[t + 2]]);
    const kv::Vec3 n = kv::cross(b - a, c - a);
    // The cross product is twice the triangle's area long; below 1e-6 its direction is mostly
    // rounding noise and says nothing about the winding.
    if (kv::lengthSquared(n) < 1e-12f) continue;
    // The first corner's normal is enough, as only the same side is asked for, not the same
    // direction: the tilted normals of a smooth shape pass.
    const MeshVertex& va = d.vertices[d.indices[t]];
    // The winding agrees with the normals the lighting uses...
    EXPECT_GT(kv::dot(n, {va.normal[0], va.normal[1], va.normal[2]}), 0) << e.name << " triangle " << t / 3;
    // ...and on convex shapes both point away from the middle.
    if (e.convex && kv::dot(n, (a + b + c) / 3.0f - centre) < 0) ++inward;
  }
  EXPECT_EQ(inward, 0) << e.name;
}

// The name becomes the end of the test's name, as in
// AllMeshes/MeshShapes.TrianglesFaceOutward/Box, so it has to be unique in the table and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(AllMeshes, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ClosedMeshes, ClosedMeshShapes, ::testing::ValuesIn(closedShapes()),
                         [](const auto& info) { return std::string(info.param.name); });

// The far details stand in for the near ones: inside the same culling sphere, facing
// outward, and lighter.
TEST(MeshShapes, FarDetailsAreLighterAndFaceOutward) {
  for (const Extent& e : kShapes) {
    const MeshData near = buildMesh(e.mesh, MeshDetail::Near);
    const MeshData far = buildMesh(e.mesh, MeshDetail::Far);
    // Equal counts pass, so a shape with nothing to leave out may use the same vertices for both
    // details.
    EXPECT_LE(far.vertices.size(), near.vertices.size()) << e.name;
    for (const MeshVertex& v : far.vertices) {
      ASSERT_LE(kv::length(pos(v)), meshBoundingRadius(e.mesh) + 1e-4f) << e.name;
    }
    for (size_t t = 0; t < far.indices.size(); t += 3) {
      const kv::Vec3 a = pos(far.vertices[far.indices[t]]), b = pos(far.vertices[far.indices[t + 1]]),
                     c = pos(far.vertices[far.indices[t + 2]]);
      const kv::Vec3 n = kv::cross(b - a, c - a);
      if (kv::lengthSquared(n) < 1e-12f) continue;
      const MeshVertex& va = far.vertices[far.indices[t]];
      EXPECT_GT(kv::dot(n, {va.normal[0], va.normal[1], va.normal[2]}), 0) << e.name << " far triangle " << t / 3;
      if (e.convex) {
        EXPECT_GT(kv::dot(n, (a + b + c) / 3.0f - (e.lo + e.hi) * 0.5f), 0) << e.name << " far";
      }
    }
  }
  // The coin has to save more than two thirds: with 300 near vertices, 99 far ones pass and 100 do
  // not.
  EXPECT_LT(buildMesh(kv::Mesh::Coin, MeshDetail::Far).vertices.size() * 3,
            buildMesh(kv::Mesh::Coin, MeshDetail::Near).vertices.size());
}

TEST(MeshShapes, PlaneFacesUp) {
  const MeshData d = buildMesh(kv::Mesh::Plane);
  for (const MeshVertex& v : d.vertices) EXPECT_FLOAT_EQ(v.normal[1], 1.0f);
}

}  // namespace
}  // namespace engine::render
