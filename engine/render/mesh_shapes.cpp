/*
 * Generates the built-in meshes as vertices with normals plus 16-bit triangle indices. Round
 * shapes sweep a profile through lathe and cap it with disc; their normals are given outright, and
 * orientTriangles then makes the winding agree. Faceted shapes go through flatTriangle and
 * flatQuad, where the order of the corners decides the normal. buildMesh picks the shape and its
 * near or far form, and meshBoundingRadius has to cover the sizes the builders use.
 */
#include "engine/render/mesh_shapes.h"

#include <cmath>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;
using kv::Vec3;

Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) { return kv::normalized(kv::cross(b - a, c - a)); }

// Each face has its own four vertices, 24 in all, because faces meeting at a corner need different
// normals there. The corner orders face outward as long as lo is below hi on each axis.
void box(MeshData& d, Vec3 lo, Vec3 hi) {
  const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  d.flatQuad(p[0], p[3], p[2], p[1]);  // -z
  d.flatQuad(p[5], p[6], p[7], p[4]);  // +z
  d.flatQuad(p[4], p[7], p[3], p[0]);  // -x
  d.flatQuad(p[1], p[2], p[6], p[5]);  // +x
  d.flatQuad(p[3], p[7], p[6], p[2]);  // +y
  d.flatQuad(p[0], p[1], p[5], p[4]);  // -y
}

// A smooth surface of revolution about y through the (radius, y) profile points, with
// normals given per profile point as (radial, y).
void lathe(MeshData& d, const std::vector<float>& radius, const std::vector<float>& height,
           const std::vector<kv::Vec3>& profileNormal, int segments) {
  const auto first = static_cast<std::uint16_t>(d.vertices.size());
  const int rows = static_cast<int>(radius.size());
  // One column more than there are segments: the last repeats the first, so column i + 1 exists
  // without wrapping. The near sphere has 21 columns of 13 rows, 273 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(a), s = std::sin(a);
    for (int r = 0; r < rows; ++r) {
      const Vec3 n = profileNormal[static_cast<size_t>(r)];
      d.vertex({radius[static_cast<size_t>(r)] * c, height[static_cast<size_t>(r)], radius[static_cast<size_t>(r)] * s},
               kv::normalized(Vec3{n.x * c, n.y, n.x * s}));
    }
  }
  for (int i = 0; i < segments; ++i) {
    for (int r = 0; r + 1 < rows; ++r) {
      const auto a = static_cast<std::uint16_t>(first + i * rows + r);
      const auto b = static_cast<std::uint16_t>(first + (i + 1) * rows + r);
      // Rows on the axis meet in a point: one triangle there, not a sliver pair.
      if (radius[static_cast<size_t>(r)] > 0) d.triangle(a, b, static_cast<std::uint16_t>(b + 1));
      // Both tests are > 0 and not != 0 because the cosine at a pole, taken at a rounded half pi,
      // comes out near -4e-8.
      if (radius[static_cast<size_t>(r) + 1] > 0) {
        d.triangle(a, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
      }
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(MeshData& d, float radius, float y, float facing, int segments) {
  // The disc does not reuse the lathe's rim vertices, which keeps a hard edge between side and
  // cap. The index order is the same for both facings, so an upward disc relies on a later
  // orientTriangles.
  const std::uint16_t centre = d.vertex({0, y, 0}, {0, facing, 0});
  const auto first = static_cast<std::uint16_t>(d.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    d.vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0});
  }
  for (int i = 0; i < segments; ++i) {
    d.triangle(centre, static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(first + i + 1));
  }
}

// Appends rows + 1 profile points along an arc, with angles measured up from the equator.
// Appending instead of replacing lets capsule chain two arcs.
void sphereRows(float radius, float centreY, float fromAngle, float toAngle, int rows, std::vector<float>& r,
                std::vector<float>& h, std::vector<Vec3>& n) {
  for (int i = 0; i <= rows; ++i) {
    const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(rows);
    r.push_back(radius * std::cos(a));
    h.push_back(centreY + radius * std::sin(a));
    n.push_back({std::cos(a), std::sin(a), 0});
  }
}

MeshData sphere(bool far) {
  MeshData d;
  std::vector<float> r, h;
  std::vector<Vec3> n;
  sphereRows(0.5f, 0, -kPi / 2, kPi / 2, far ? 6 : 12, r, h, n);
  lathe(d, r, h, n, far ? 10 : 20);
  return d;
}

MeshData capsule(bool far) {
  MeshData d;
  std::vector<float> r, h;
  std::vector<Vec3> n;
  // Each arc includes its equator, at y = -0.5 and y = 0.5. The lathe strip between those two rows
  // forms the straight wall.
  sphereRows(0.5f, -0.5f, -kPi / 2, 0, far ? 3 : 6, r, h, n);
  sphereRows(0.5f, 0.5f, 0, kPi / 2, far ? 3 : 6, r, h, n);
  lathe(d, r, h, n, far ? 10 : 20);
  return d;
}

MeshData cylinder(bool far) {
  MeshData d;
  const int segments = far ? 6 : 20;
  lathe(d, {0.5f, 0.5f}, {-1, 1}, {{1, 0, 0}, {1, 0, 0}}, segments);
  disc(d, 0.5f, 1, 1, segments);
  disc(d, 0.5f, -1, -1, segments);
  return d;
}

MeshData cone(bool far) {
  MeshData d;
  const float slope = 0.5f;  // radius drop over height
  // The side runs along (-0.5, 1) in radius and height; (1, 0.5) is at right angles to that.
  const Vec3 side = kv::normalized(Vec3{1, slope, 0});
  const int segments = far ? 8 : 20;
  lathe(d, {0.5f, 0.0f}, {-0.5f, 0.5f}, {side, side}, segments);
  disc(d, 0.5f, -0.5f, -1, segments);
  return d;
}

MeshData torus(bool far) {
  MeshData d;
  const float major = 0.35f, minor = 0.15f;
  const int around = far ? 12 : 24, tube = far ? 6 : 10;
  const auto first = static_cast<std::uint16_t>(d.vertices.size());
  for (int i = 0; i <= around; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
    const Vec3 dir{std::cos(a), 0, std::sin(a)};
    // Both loops repeat their seam, so a column holds tube + 1 vertices. The surface spans 0.35 -
    // 0.15 = 0.2 to 0.35 + 0.15 = 0.5 from the axis.
    for (int j = 0; j <= tube; ++j) {
      const float b = 2 * kPi * static_cast<float>(j) / static_cast<float>(tube);
      const Vec3 n = dir * std::cos(b) + Vec3{0, std::sin(b), 0};
      d.vertex(dir * major + n * minor, n);
    }
  }
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < tube; ++j) {
      const auto a = static_cast<std::uint16_t>(first + i * (tube + 1) + j);
      const auto b = static_cast<std::uint16_t>(a + tube + 1);
      d.triangle(a, b, static_cast<std::uint16_t>(b + 1));
      d.triangle(a, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
  return d;
}

// Built lying on x/z (axis y) like the other lathed shapes, then stood up to face z.
MeshData coin(bool far) {
  MeshData d;
  const float t = 0.06f;      // half thickness at the rim
  const float face = 0.035f;  // the face sits a little below the rim
  const Vec3 up{0, 1, 0}, out{1, 0, 0};
  const Vec3 bevelUp = kv::normalized(Vec3{1, 1.2f, 0}), bevelDown = kv::normalized(Vec3{1, -1.2f, 0});
  const Vec3 innerUp = kv::normalized(Vec3{-1, 1.5f, 0}), innerDown = kv::normalized(Vec3{-1, -1.5f, 0});
  // Profile from the centre of the top face, over the rim, to the centre of the bottom face.
  if (far) {
    // From afar only the outline and the rim's glint read.
    lathe(d, {0.0f, 0.5f, 0.5f, 0.0f}, {t, t, -t, -t}, {up, kv::normalized(Vec3{1, 1, 0}), kv::normalized(Vec3{1, -1, 0}), -up},
          8);
  } else {
    // The face lies at 0.035 out to radius 0.38 and climbs to the rim height 0.06 at 0.43. The
    // three lists must have equal lengths, since lathe reads them with one index.
    lathe(d, {0.0f, 0.38f, 0.43f, 0.48f, 0.50f, 0.50f, 0.48f, 0.43f, 0.38f, 0.0f},
          {face, face, t, t, t - 0.02f, -t + 0.02f, -t, -t, -face, -face},
          {up, up, innerUp, bevelUp, out, out, bevelDown, innerDown, -up, -up}, 24);
  }
  // Turns (x, y, z) into (x, z, -y), normals included. This is a rotation and not a mirroring, so
  // the winding survives. The old y and z are read first because both get overwritten.
  for (MeshVertex& v : d.vertices) {
    const float y = v.position[1], z = v.position[2];
    v.position[1] = z;
    v.position[2] = -y;
    const float ny = v.normal[1], nz = v.normal[2];
    v.normal[1] = nz;
    v.normal[2] = -ny;
  }
  d.orientTriangles();
  return d;
}

// Adds the four sides only, with no face underneath.
void pyramid(MeshData& d, float cx, float cz, float half, float bottom, float top, bool smooth) {
  const Vec3 apex{cx, top, cz};
  const Vec3 c[4] = {{cx - half, bottom, cz - half},
                     {cx + half, bottom, cz - half},
                     {cx + half, bottom, cz + half},
                     {cx - half, bottom, cz + half}};
  if (!smooth) {
    for (int i = 0; i < 4; ++i) d.flatTriangle(c[i], apex, c[(i + 1) % 4]);
    return;
  }
  // Shared corners, normals leaning out: five vertices instead of twelve.
  const std::uint16_t tip = d.vertex(apex, {0, 1, 0});
  std::uint16_t base[4];
  for (int i = 0; i < 4; ++i) base[i] = d.vertex(c[i], kv::normalized(Vec3{c[i].x - cx, half * 0.6f, c[i].z - cz}));
  for (int i = 0; i < 4; ++i) d.triangle(base[i], tip, base[(i + 1) % 4]);
}

MeshData spike(bool far) {
  MeshData d;
  // From afar the thin plate does not show; the spikes stand alone.
  if (!far) box(d, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.42f, 0.5f});
  // From afar a bed of four broader spikes stands in for the nine.
  const int rows = far ? 2 : 3;
  const float step = far ? 0.5f : 0.32f, half = far ? 0.14f : 0.09f;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      // Centres the grid on the origin: near gives -0.32, 0 and 0.32, far gives -0.25 and 0.25.
      const float x = step * (static_cast<float>(i) - 0.5f * static_cast<float>(rows - 1));
      const float z = step * (static_cast<float>(j) - 0.5f * static_cast<float>(rows - 1));
      pyramid(d, x, z, half, -0.42f, 0.5f, far);
    }
  }
  d.orientTriangles();
  return d;
}

MeshData blade(bool far) {
  MeshData d;
  if (far) {
    // From afar: a flat six-sided slab, both faces, no bevels.
    const Vec3 outline[6] = {{-0.5f, 0, 0}, {-0.42f, 0, -0.09f}, {0.42f, 0, -0.09f},
                             {0.5f, 0, 0},  {0.42f, 0, 0.09f},   {-0.42f, 0, 0.09f}};
    for (float side : {1.0f, -1.0f}) {
      std::uint16_t v[6];
      for (int i = 0; i < 6; ++i) v[i] = d.vertex({outline[i].x, 0.025f * side, outline[i].z}, {0, side, 0});
      // A fan from corner 0, four triangles for six corners. Both sides use the same order, so
      // orientTriangles has to turn the upper one.
      for (int i = 1; i + 1 < 6; ++i) d.triangle(v[0], v[i], v[i + 1]);
    }
    d.orientTriangles();
    return d;
  }
  // Cross-section: a flat spine with both long edges ground to a sharp line.
  const float half = 0.5f, tip = 0.42f, w = 0.09f, spine = 0.05f, h = 0.025f;
  // top and edge share their end points at x = -0.5 and 0.5. Along the long sides the bevel drops
  // from height 0.025 at z = 0.05 to 0 at z = 0.09.
  const Vec3 top[6] = {{-half, 0, 0}, {-tip, h, -spine}, {tip, h, -spine}, {half, 0, 0}, {tip, h, spine}, {-tip, h, spine}};
  const Vec3 edge[6] = {{-half, 0, 0}, {-tip, 0, -w}, {tip, 0, -w}, {half, 0, 0}, {tip, 0, w}, {-tip, 0, w}};
  for (float s : {1.0f, -1.0f}) {
    // The lower half is the upper one mirrored; mirroring turns the winding, so it is undone.
    auto flip = [s](Vec3 v) { return Vec3{v.x, v.y * s, v.z}; };
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 e) {
      if (s > 0) d.flatQuad(flip(a), flip(b), flip(c), flip(e));
      else d.flatQuad(flip(e), flip(c), flip(b), flip(a));
    };
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
      if (s > 0) d.flatTriangle(flip(a), flip(b), flip(c));
      else d.flatTriangle(flip(a), flip(c), flip(b));
    };
    quad(top[1], top[2], top[4], top[5]);    // flat of the blade
    quad(edge[1], edge[2], top[2], top[1]);  // bevel, one edge
    quad(top[5], top[4], edge[4], edge[5]);  // bevel, other edge
    tri(top[0], edge[1], top[1]);
    tri(top[0], top[1], top[5]);
    tri(top[0], top[5], edge[5]);
    tri(top[3], top[2], edge[2]);
    tri(top[3], top[4], top[2]);
    tri(top[3], edge[4], top[4]);
  }
  d.orientTriangles();
  return d;
}

MeshData star() {
  MeshData d;
  const float outer = 0.5f, inner = 0.21f, depth = 0.12f;
  Vec3 ring[10];
  for (int i = 0; i < 10; ++i) {
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 10.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    ring[i] = {r * std::cos(a), r * std::sin(a), 0};
  }
  const Vec3 front{0, 0, -depth}, back{0, 0, depth};
  // Each ring edge makes a front and a back facet, in opposite corner order so that both face
  // outward. The modulo joins point 9 to point 0.
  for (int i = 0; i < 10; ++i) {
    d.flatTriangle(front, ring[(i + 1) % 10], ring[i]);
    d.flatTriangle(back, ring[i], ring[(i + 1) % 10]);
  }
  d.orientTriangles();
  return d;
}

}  // namespace

// Indices have 16 bits, so past 65536 vertices they would wrap around silently. The largest mesh
// here, the near capsule, has 21 x 14 = 294.
std::uint16_t MeshData::vertex(kv::Vec3 p, kv::Vec3 n) {
  vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
  return static_cast<std::uint16_t>(vertices.size() - 1);
}

void MeshData::triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// The normal follows the corner order, so orientTriangles leaves such a facet alone and the
// caller's order sets which way it faces. The arguments may be evaluated in any order, but each
// index still names its own corner.
void MeshData::flatTriangle(kv::Vec3 a, kv::Vec3 b, kv::Vec3 c) {
  const Vec3 n = faceNormal(a, b, c);
  triangle(vertex(a, n), vertex(b, n), vertex(c, n));
}

// The corners go around the outline and must lie in one plane, since the normal comes from the
// first three. The split runs along a-c.
void MeshData::flatQuad(kv::Vec3 a, kv::Vec3 b, kv::Vec3 c, kv::Vec3 d) {
  const Vec3 n = faceNormal(a, b, c);
  const std::uint16_t ia = vertex(a, n), ib = vertex(b, n), ic = vertex(c, n), id = vertex(d, n);
  triangle(ia, ib, ic);
  triangle(ia, ic, id);
}

// Compares each triangle's geometric normal with the sum of its vertex normals and swaps two
// indices when they point apart. Vertices stay untouched, so neighbours sharing them are not
// affected. Call it once the normals are final.
void MeshData::orientTriangles() {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const MeshVertex& a = vertices[indices[i]];
    const MeshVertex& b = vertices[indices[i + 1]];
    const MeshVertex& c = vertices[indices[i + 2]];
    const Vec3 pa{a.position[0], a.position[1], a.position[2]};
    const Vec3 pb{b.position[0], b.position[1], b.position[2]};
    const Vec3 pc{c.position[0], c.position[1], c.position[2]};
    const Vec3 n = Vec3{a.normal[0] + b.normal[0] + c.normal[0], a.normal[1] + b.normal[1] + c.normal[1],
                        a.normal[2] + b.normal[2] + c.normal[2]};
    if (kv::dot(kv::cross(pb - pa, pc - pa), n) < 0) std::swap(indices[i + 1], indices[i + 2]);
  }
}

MeshData buildMesh(kv::Mesh mesh, MeshDetail detail) {
  const bool far = detail == MeshDetail::Far;
  MeshData d;
  // Box and Plane are already wound outward and return early; Coin, Spike, Blade and Star call
  // orientTriangles themselves. Box, Plane and Star ignore the detail.
  switch (mesh) {
    case kv::Mesh::Box: box(d, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); return d;
    case kv::Mesh::Cylinder: d = cylinder(far); break;
    case kv::Mesh::Sphere: d = sphere(far); break;
    case kv::Mesh::Capsule: d = capsule(far); break;
    case kv::Mesh::Plane: d.flatQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}); return d;
    case kv::Mesh::Cone: d = cone(far); break;
    case kv::Mesh::Torus: d = torus(far); break;
    case kv::Mesh::Coin: return coin(far);
    case kv::Mesh::Spike: return spike(far);
    case kv::Mesh::Blade: return blade(far);
    case kv::Mesh::Star: return star();
  }
  d.orientTriangles();
  return d;
}

// The cylinder's rim lies 0.5 out and 1 up, so sqrt(1.25) = 1.118; the capsule reaches only 1. Box
// and spike plate corners are at sqrt(0.75) = 0.866. The default covers the plane's corners and
// the cone's base rim at sqrt(0.5) = 0.7071; a mesh reaching farther needs its own case, or it
// could be culled while partly in view.
float meshBoundingRadius(kv::Mesh mesh) {
  switch (mesh) {
    case kv::Mesh::Cylinder:
    case kv::Mesh::Capsule: return std::sqrt(1.0f + 0.25f);
    case kv::Mesh::Box:
    case kv::Mesh::Spike: return std::sqrt(0.75f);
    default: return 0.71f;
  }
}

}  // namespace engine::render
