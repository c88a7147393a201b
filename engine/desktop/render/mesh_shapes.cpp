/*
 * Generates vertex and index data for primitive shapes centred on the origin. buildMesh picks a
 * builder, and the builders append flat faces, lathed profiles and discs to one MeshData. Flat
 * faces own their corners and take the normal from their winding, while curved surfaces share
 * vertices that carry computed normals. Curved parts are emitted without regard to winding, so
 * orientTriangles has to run after them. Indices are 16-bit, which limits one mesh to 65536
 * vertices.
 */
#include "engine/desktop/render/mesh_shapes.h"

#include <cmath>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;
using kv::Vec3;

// Right-hand rule: corners running counter-clockwise as seen from outside give an outward normal.
// Three corners in a line have no usable normal.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) { return kv::normalized(kv::cross(b - a, c - a)); }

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
  // Taken before anything is added, so the surface can be appended to a mesh that already has
  // vertices.
  const auto first = static_cast<std::uint16_t>(d.vertices.size());
  const int rows = static_cast<int>(radius.size());
  // One extra column repeats the first at the full turn, so segment i can join column i + 1
  // without wrapping.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(a), s = std::sin(a);
    for (int r = 0; r < rows; ++r) {
      const Vec3 n = profileNormal[static_cast<size_t>(r)];
      d.vertex({radius[static_cast<size_t>(r)] * c, height[static_cast<size_t>(r)], radius[static_cast<size_t>(r)] * s},
               kv::normalized(Vec3{n.x * c, n.y, n.x * s}));
    }
  }
  // Vertices are stored column by column, so the same profile point one column on is rows further.
  // With 17 rows and first 0, column 1, row 2 is index 19. A profile point at radius 0 collapses
  // one triangle of each quad to zero area.
  for (int i = 0; i < segments; ++i) {
    for (int r = 0; r + 1 < rows; ++r) {
      const auto a = static_cast<std::uint16_t>(first + i * rows + r);
      const auto b = static_cast<std::uint16_t>(first + (i + 1) * rows + r);
      d.triangle(a, b, static_cast<std::uint16_t>(b + 1));
      d.triangle(a, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(MeshData& d, float radius, float y, float facing, int segments) {
  // The centre goes in before first is read, so first is the start of the rim. Facing affects only
  // the normals; the index order is the same for both directions, and orientTriangles corrects it.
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

// Angles are latitudes: -pi/2 is the bottom pole, 0 the equator and pi/2 the top. It appends rows
// + 1 points, keeping what the vectors already hold, so calls can be chained into one profile. The
// unit direction from the centre doubles as the normal.
void sphereRows(float radius, float centreY, float fromAngle, float toAngle, int rows, std::vector<float>& r,
                std::vector<float>& h, std::vector<Vec3>& n) {
  for (int i = 0; i <= rows; ++i) {
    const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(rows);
    r.push_back(radius * std::cos(a));
    h.push_back(centreY + radius * std::sin(a));
    n.push_back({std::cos(a), std::sin(a), 0});
  }
}

MeshData sphere() {
  MeshData d;
  std::vector<float> r, h;
  std::vector<Vec3> n;
  // 17 profile points times 29 columns make 493 vertices.
  sphereRows(0.5f, 0, -kPi / 2, kPi / 2, 16, r, h, n);
  lathe(d, r, h, n, 28);
  return d;
}

MeshData capsule() {
  MeshData d;
  std::vector<float> r, h;
  std::vector<Vec3> n;
  // The lower half ends at its equator, y -0.5, and the upper half starts at y 0.5. Lathe joins
  // those neighbouring points, which forms the straight wall with no extra code; the total height
  // is 2.
  sphereRows(0.5f, -0.5f, -kPi / 2, 0, 8, r, h, n);
  sphereRows(0.5f, 0.5f, 0, kPi / 2, 8, r, h, n);
  lathe(d, r, h, n, 28);
  return d;
}

MeshData cylinder() {
  MeshData d;
  lathe(d, {0.5f, 0.5f}, {-1, 1}, {{1, 0, 0}, {1, 0, 0}}, 28);
  // The caps have rim vertices of their own, because sharing the side's would blend the normals
  // and round off the hard edge.
  disc(d, 0.5f, 1, 1, 28);
  disc(d, 0.5f, -1, -1, 28);
  return d;
}

MeshData cone() {
  MeshData d;
  const float slope = 0.5f;  // radius drop over height
  // The side runs along (-0.5, 1), and (1, 0.5) is perpendicular to it: -0.5 + 0.5 = 0.
  const Vec3 side = kv::normalized(Vec3{1, slope, 0});
  // The tip is a whole column-by-column row of vertices at one point, each with its own side
  // normal, so shading stays smooth around it.
  lathe(d, {0.5f, 0.0f}, {-0.5f, 0.5f}, {side, side}, 28);
  disc(d, 0.5f, -0.5f, -1, 28);
  return d;
}

MeshData torus() {
  MeshData d;
  // The two radii add up to 0.5, the outer radius; their difference leaves a hole of radius 0.2.
  const float major = 0.35f, minor = 0.15f;
  const int around = 32, tube = 14;
  const auto first = static_cast<std::uint16_t>(d.vertices.size());
  for (int i = 0; i <= around; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
    const Vec3 dir{std::cos(a), 0, std::sin(a)};
    for (int j = 0; j <= tube; ++j) {
      const float b = 2 * kPi * static_cast<float>(j) / static_cast<float>(tube);
      // Already unit length, since dir is a horizontal unit vector and cos² + sin² = 1.
      const Vec3 n = dir * std::cos(b) + Vec3{0, std::sin(b), 0};
      d.vertex(dir * major + n * minor, n);
    }
  }
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < tube; ++j) {
      const auto a = static_cast<std::uint16_t>(first + i * (tube + 1) + j);
      // Each ring holds tube + 1 = 15 vertices because its seam is repeated too, so the matching
      // point on the next ring is 15 further.
      const auto b = static_cast<std::uint16_t>(a + tube + 1);
      d.triangle(a, b, static_cast<std::uint16_t>(b + 1));
      d.triangle(a, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
  return d;
}

// Built lying on x/z (axis y) like the other lathed shapes, then stood up to face z.
MeshData coin() {
  MeshData d;
  const float t = 0.06f;     // half thickness at the rim
  const float face = 0.035f; // the face sits a little below the rim
  const Vec3 up{0, 1, 0}, out{1, 0, 0};
  const Vec3 bevelUp = kv::normalized(Vec3{1, 1.2f, 0}), bevelDown = kv::normalized(Vec3{1, -1.2f, 0});
  const Vec3 innerUp = kv::normalized(Vec3{-1, 1.5f, 0}), innerDown = kv::normalized(Vec3{-1, -1.5f, 0});
  // Profile from the centre of the top face, over the rim, to the centre of the bottom face.
  lathe(d, {0.0f, 0.36f, 0.40f, 0.44f, 0.47f, 0.50f, 0.50f, 0.47f, 0.44f, 0.40f, 0.36f, 0.0f},
        {face, face, t, t, t, t - 0.02f, -t + 0.02f, -t, -t, -t, -face, -face},
        {up, up, innerUp, up, bevelUp, out, out, bevelDown, -up, innerDown, -up, -up}, 36);
  for (MeshVertex& v : d.vertices) {
    // Both old values are read before either is overwritten. This is a quarter turn about x, (x,
    // y, z) to (x, z, -y), so the former top face looks toward -z; the normals need the same turn.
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

// Only the four sloping sides are built. The base stays open, so it must rest on something that
// covers it.
void pyramid(MeshData& d, float cx, float cz, float half, float bottom, float top) {
  const Vec3 apex{cx, top, cz};
  const Vec3 c[4] = {{cx - half, bottom, cz - half}, {cx + half, bottom, cz - half},
                     {cx + half, bottom, cz + half}, {cx - half, bottom, cz + half}};
  for (int i = 0; i < 4; ++i) d.flatTriangle(c[i], apex, c[(i + 1) % 4]);
}

MeshData spike() {
  MeshData d;
  // The plate's top at -0.42 is the height where the pyramids start, which closes their open
  // bases.
  box(d, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.42f, 0.5f});
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Centres fall at -0.32, 0 and 0.32; with half width 0.09 the outermost reaches 0.41, inside
      // the plate's 0.5.
      const float x = -0.32f + 0.32f * static_cast<float>(i), z = -0.32f + 0.32f * static_cast<float>(j);
      pyramid(d, x, z, 0.09f, -0.42f, 0.5f);
    }
  }
  d.orientTriangles();
  return d;
}

MeshData blade() {
  MeshData d;
  // Cross-section: a flat spine with both long edges ground to a sharp line.
  const float half = 0.5f, tip = 0.42f, w = 0.09f, spine = 0.05f, h = 0.025f;
  // Both outlines use the same numbering: 0 and 3 are the pointed ends, 1 and 2 one long side, 4
  // and 5 the other. A bevel therefore joins equal indices of top and edge.
  const Vec3 top[6] = {{-half, 0, 0}, {-tip, h, -spine}, {tip, h, -spine}, {half, 0, 0}, {tip, h, spine}, {-tip, h, spine}};
  const Vec3 edge[6] = {{-half, 0, 0}, {-tip, 0, -w}, {tip, 0, -w}, {half, 0, 0}, {tip, 0, w}, {-tip, 0, w}};
  // The second pass mirrors the shape in y. Edge points lie at y = 0 and stay put, so the two
  // halves meet along the sharp line.
  for (float s : {1.0f, -1.0f}) {
    auto flip = [s](Vec3 v) { return Vec3{v.x, v.y * s, v.z}; };
    d.flatQuad(flip(top[1]), flip(top[2]), flip(top[4]), flip(top[5]));          // flat of the blade
    d.flatQuad(flip(edge[1]), flip(edge[2]), flip(top[2]), flip(top[1]));        // bevel, one edge
    d.flatQuad(flip(top[5]), flip(top[4]), flip(edge[4]), flip(edge[5]));        // bevel, other edge
    d.flatTriangle(flip(top[0]), flip(edge[1]), flip(top[1]));
    d.flatTriangle(flip(top[0]), flip(top[1]), flip(top[5]));
    d.flatTriangle(flip(top[0]), flip(top[5]), flip(edge[5]));
    d.flatTriangle(flip(top[3]), flip(top[2]), flip(edge[2]));
    d.flatTriangle(flip(top[3]), flip(top[4]), flip(top[2]));
    d.flatTriangle(flip(top[3]), flip(edge[4]), flip(top[4]));
  }
  d.orientTriangles();
  return d;
}

MeshData star() {
  MeshData d;
  const float outer = 0.5f, inner = 0.21f, depth = 0.12f;
  Vec3 ring[10];
  for (int i = 0; i < 10; ++i) {
    // Starting at a quarter turn stands one point straight up. Steps are 36 degrees, with even
    // indices on the outer radius and odd ones in the notches.
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 10.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    ring[i] = {r * std::cos(a), r * std::sin(a), 0};
  }
  // The outline lies at z = 0 and only the centres are raised, so front and back meet at the ring
  // and need no side walls.
  const Vec3 front{0, 0, -depth}, back{0, 0, depth};
  for (int i = 0; i < 10; ++i) {
    d.flatTriangle(front, ring[(i + 1) % 10], ring[i]);
    d.flatTriangle(back, ring[i], ring[(i + 1) % 10]);
  }
  d.orientTriangles();
  return d;
}

}  // namespace

std::uint16_t MeshData::vertex(kv::Vec3 p, kv::Vec3 n) {
  vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
  // The cast wraps past 65535, so larger meshes would need a wider index type throughout.
  return static_cast<std::uint16_t>(vertices.size() - 1);
}

void MeshData::triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void MeshData::flatTriangle(kv::Vec3 a, kv::Vec3 b, kv::Vec3 c) {
  const Vec3 n = faceNormal(a, b, c);
  // C++ doesn't fix the order in which the three arguments are evaluated, so corners may be stored
  // in any order; each returned index still names its own corner.
  triangle(vertex(a, n), vertex(b, n), vertex(c, n));
}

// The four corners must lie in one plane and follow the outline, since the normal comes from the
// first three alone and the split runs from a to c.
void MeshData::flatQuad(kv::Vec3 a, kv::Vec3 b, kv::Vec3 c, kv::Vec3 d) {
  const Vec3 n = faceNormal(a, b, c);
  const std::uint16_t ia = vertex(a, n), ib = vertex(b, n), ic = vertex(c, n), id = vertex(d, n);
  triangle(ia, ib, ic);
  triangle(ia, ic, id);
}

// Swaps two indices wherever the winding normal opposes the sum of the stored vertex normals.
// Zero-area triangles give 0 and are left alone. A flat face took its normal from its own winding,
// so this pass can't turn it round.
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

MeshData buildMesh(kv::Mesh mesh) {
  MeshData d;
  switch (mesh) {
    // Box and plane can return at once, because flat faces already agree with their winding.
    case kv::Mesh::Box: box(d, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); return d;
    case kv::Mesh::Cylinder: d = cylinder(); break;
    case kv::Mesh::Sphere: d = sphere(); break;
    case kv::Mesh::Capsule: d = capsule(); break;
    case kv::Mesh::Plane: d.flatQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}); return d;
    case kv::Mesh::Cone: d = cone(); break;
    case kv::Mesh::Torus: d = torus(); break;
    case kv::Mesh::Coin: return coin();
    case kv::Mesh::Spike: return spike();
    case kv::Mesh::Blade: return blade();
    case kv::Mesh::Star: return star();
  }
  d.orientTriangles();
  return d;
}

// Radius about the origin of the unscaled shape. A cylinder's rim lies at sqrt(1 + 0.25), about
// 1.118, and a box corner at sqrt(0.75), about 0.866. The default covers the cone's rim and the
// plane's corners, both at about 0.7071. Update it when a builder's dimensions change.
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
