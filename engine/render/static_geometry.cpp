/*
 * Bakes geometry that does not move into one vertex and one index buffer. add() collects pieces,
 * and commit() sorts them by chunk, transforms them to world space, drops triangles that cannot be
 * seen and uploads the rest, replacing what an earlier commit left. Each chunk is a contiguous
 * range of the index buffer with its own bounds, so draw() can cull and order whole chunks and
 * issue one call for each visible one. build() has to come before add(), which uses the chunk
 * size, and before commit(), which uses the shapes and buffers.
 */
#include "engine/render/static_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/render/lit_shaders.h"

namespace engine::render {

namespace {

// Finds the box faces that lie inside another opaque, axis-aligned box: such a face can
// never be seen. Boxes are looked up through a grid of one-metre cells.
class HiddenFaces {
 public:
  // -1 marks a piece that has no box here, which covered() then leaves alone.
  explicit HiddenFaces(size_t pieces) : boxOf_(pieces, -1) {}

  void addBox(size_t piece, const Mat4& m) {
    // Only boxes whose edges run along the axes: their world bounds are exact.
    for (int c = 0; c < 3; ++c) {
      int nonZero = 0;
      for (int r = 0; r < 3; ++r) nonZero += std::fabs(m.at(r, c)) > 1e-5f ? 1 : 0;
      // Each column must have exactly one entry that is not near zero. Scaling and quarter turns
      // pass; a 45 degree turn or an axis scaled to zero does not.
      if (nonZero != 1) return;
    }
    const kv::Vec3 a = m.transformPoint({-0.5f, -0.5f, -0.5f}), b = m.transformPoint({0.5f, 0.5f, 0.5f});
    // A mirrored or turned box can swap its corners, so low and high are sorted out per axis.
    Box box{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
            {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
    boxOf_[piece] = static_cast<int>(boxes_.size());
    boxes_.push_back(box);
    const long long x0 = cell(box.lo.x), x1 = cell(box.hi.x), z0 = cell(box.lo.z), z1 = cell(box.hi.z);
    // A box over many cells is kept in a short list tested against every triangle instead of
    // filling the grid. One from 0 to 7.5 on both axes touches 8 * 8 = 64 cells and goes in the
    // grid; one from 0 to 8 reaches cell 8 too, and its 81 cells make it large.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > 64) {
      large_.push_back(static_cast<int>(boxes_.size()) - 1);
      return;
    }
    for (long long x = x0; x <= x1; ++x) {
      for (long long z = z0; z <= z1; ++z) grid_.emplace_back(key(x, z), static_cast<int>(boxes_.size()) - 1);
    }
    sorted_ = false;
  }

  // Whether the triangle a, b, c of `piece` lies within some other box.
  bool covered(size_t piece, const float* a, const float* b, const float* c) {
    if (boxOf_[piece] < 0) return false;
    if (!sorted_) {
      std::sort(grid_.begin(), grid_.end());
      sorted_ = true;
    }
    // A triangle lies in an axis-aligned box exactly when its bounds do, so comparing the bounds
    // is enough.
    const kv::Vec3 lo{std::min({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]}), std::min({a[2], b[2], c[2]})};
    const kv::Vec3 hi{std::max({a[0], b[0], c[0]}), std::max({a[1], b[1], c[1]}), std::max({a[2], b[2], c[2]})};
    const int self = boxOf_[piece];
    auto inside = [&](int other) {
      if (other == self) return false;
      const Box& o = boxes_[static_cast<size_t>(other)];
      // A millimetre of tolerance, so a face flush with the other box's side counts as inside.
      // Where two equal boxes stand side by side, both touching faces go.
      constexpr float e = 1e-3f;
      return lo.x >= o.lo.x - e && lo.y >= o.lo.y - e && lo.z >= o.lo.z - e && hi.x <= o.hi.x + e && hi.y <= o.hi.y + e &&
             hi.z <= o.hi.z + e;
    };
    for (int other : large_) {
      if (inside(other)) return true;
    }
    // One cell is enough: a box that holds the whole triangle also holds the middle of its bounds,
    // and is listed under that cell. The grid ignores height, which inside() checks.
    const long long k = key(cell((lo.x + hi.x) * 0.5f), cell((lo.z + hi.z) * 0.5f));
    // Box indices start at 0, so -1 finds the first entry of the cell.
    auto it = std::lower_bound(grid_.begin(), grid_.end(), std::make_pair(k, -1));
    for (; it != grid_.end() && it->first == k; ++it) {
      if (inside(it->second)) return true;
    }
    return false;
  }

 private:
  struct Box {
    kv::Vec3 lo, hi;
  };
  // Floor, not a plain cast, which would put -0.5 and 0.5 in the same cell.
  static long long cell(float v) { return static_cast<long long>(std::floor(v)); }
  // Cell (2, -1) becomes 4000006 - 1 = 4000005. If two distant cells ever shared a key, the cost
  // would be extra candidates, as inside() compares real bounds.
  static long long key(long long x, long long z) { return x * 2000003LL + z; }
  std::vector<int> boxOf_;
  std::vector<Box> boxes_;
  std::vector<int> large_;
  std::vector<std::pair<long long, int>> grid_;
  bool sorted_ = true;
};

}  // namespace

StaticGeometry::~StaticGeometry() {
  // Without build() there is no GL to call and nothing to delete.
  if (gl_ == nullptr) return;
  gl_->DeleteVertexArrays(1, &vertexArray_);
  gl_->DeleteBuffers(1, &vertices_);
  gl_->DeleteBuffers(1, &indices_);
}

bool StaticGeometry::build(const GlFunctions& gl, const LogSink& log, float chunkSize) {
  gl_ = &gl;
  chunkSize_ = chunkSize > 0 ? chunkSize : 8;
  program_.build(gl, log, "static geometry", shaders::kStaticVertex);
  for (int i = 0; i < kMeshCount; ++i) shapes_[static_cast<size_t>(i)] = buildMesh(static_cast<kv::Mesh>(i));
  gl.GenVertexArrays(1, &vertexArray_);
  gl.GenBuffers(1, &vertices_);
  gl.GenBuffers(1, &indices_);
  gl.BindVertexArray(vertexArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The vertex array records this binding, so it has to be bound first; draw() then needs to bind
  // nothing but the array.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The locations must agree with the inputs of the vertex shader, and the sizes count floats in
  // Vertex.
  const struct {
    GLuint location;
    GLint size;
    size_t offset;
  } attributes[] = {{0, 3, offsetof(Vertex, position)},
                    {1, 3, offsetof(Vertex, normal)},
                    {5, 4, offsetof(Vertex, colour)},
                    {6, 4, offsetof(Vertex, emission)}};
  for (const auto& a : attributes) {
    gl.EnableVertexAttribArray(a.location);
    gl.VertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.offset));
  }
  gl.BindVertexArray(0);
  return true;
}

// The GL buffers keep their data until the next commit(), but with no chunks draw() does nothing.
void StaticGeometry::clear() {
  pieces_.clear();
  chunks_.clear();
}

void StaticGeometry::add(kv::Mesh mesh, const Mat4& model, const kv::Material& material) {
  if (static_cast<int>(mesh) >= kMeshCount) return;
  const kv::Vec3 t = model.translation();
  const auto cx = static_cast<long long>(std::floor(t.x / chunkSize_));
  const auto cz = static_cast<long long>(std::floor(t.z / chunkSize_));
  // The chunk comes from the piece's origin alone, so a long wall belongs to one chunk even if it
  // sticks out; commit() widens the bounds to fit. With 8 m chunks, x = -3 and z = 20 give cells
  // -1 and 2, hence the key -1000003 + 2 = -1000001.
  pieces_.push_back({mesh, model, material, cx * 1000003LL + cz});
}

void StaticGeometry::commit(bool viewedFromAbove) {
  // Chunk by chunk, and in a chunk the tall pieces (walls) before the flat ones (floor):
  // what stands in front is drawn first and the depth test skips shading what it hides.
  std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
    if (a.chunk != b.chunk) return a.chunk < b.chunk;
    // A rough height: centre plus vertical scale. A wall centred at 1.5 and 3 high scores 4.5, a
    // floor slab centred at -0.05 and 0.1 thick scores 0.05, so the wall goes first.
    return a.model.at(1, 3) + std::fabs(a.model.at(1, 1)) > b.model.at(1, 3) + std::fabs(b.model.at(1, 1));
  });
  // Made after the sort, because boxes are registered and looked up by position in pieces_.
  HiddenFaces hidden(pieces_.size());
  for (size_t i = 0; i < pieces_.size(); ++i) {
    // A translucent box must not hide anything, since what lies inside it shows through.
    if (pieces_[i].mesh == kv::Mesh::Box && pieces_[i].material.colour.a >= 0.999f) hidden.addBox(i, pieces_[i].model);
  }
  std::vector<Vertex> vertices, world;
  std::vector<std::uint32_t> indices, remap;
  constexpr std::uint32_t kUnused = 0xFFFFFFFFu;
  chunks_.clear();
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    // The sort put equal keys side by side, so a changed key is the start of a new chunk.
    if (i == 0 || piece.chunk != pieces_[i - 1].chunk) {
      Chunk c;
      c.first = static_cast<GLsizei>(indices.size());
      // Inside-out bounds, so the first vertex sets both ends.
      c.lo = {1e30f, 1e30f, 1e30f};
      c.hi = {-1e30f, -1e30f, -1e30f};
      chunks_.push_back(c);
    }
    Chunk& chunk = chunks_.back();
    const MeshData& shape = shapes_[static_cast<size_t>(piece.mesh)];
    // Normals go through the inverse transpose so stretched walls still light right.
    const kv::Vec3 c0{piece.model.m[0], piece.model.m[1], piece.model.m[2]};
    const kv::Vec3 c1{piece.model.m[4], piece.model.m[5], piece.model.m[6]};
    const kv::Vec3 c2{piece.model.m[8], piece.model.m[9], piece.model.m[10]};
    // These cross products are the inverse transpose times the determinant. The length is removed
    // by normalising, so no division is needed and a flattened axis does not divide by zero.
    const kv::Vec3 n0 = kv::cross(c1, c2), n1 = kv::cross(c2, c0), n2 = kv::cross(c0, c1);
    // The dot product is the determinant; it is negative for a mirroring matrix, which would
    // otherwise turn the normals inward.
    const float mirror = kv::dot(c0, n0) < 0 ? -1.0f : 1.0f;
    const kv::Material& m = piece.material;
    world.clear();
    for (const MeshVertex& v : shape.vertices) {
      const kv::Vec3 p = piece.model.transformPoint({v.position[0], v.position[1], v.position[2]});
      const kv::Vec3 n = kv::normalized((n0 * v.normal[0] + n1 * v.normal[1] + n2 * v.normal[2]) * mirror);
      // Shininess travels in the fourth component of the emission, which has no alpha to carry.
      world.push_back({{p.x, p.y, p.z},
                       {n.x, n.y, n.z},
                       {m.colour.r, m.colour.g, m.colour.b, m.colour.a},
                       {m.emission.r, m.emission.g, m.emission.b, std::clamp(m.shininess, 0.0f, 1.0f)}});
    }
    // Only the vertices of the faces kept go into the buffer.
    remap.assign(world.size(), kUnused);
    for (size_t k = 0; k + 2 < shape.indices.size(); k += 3) {
      const std::uint16_t corner[3] = {shape.indices[k], shape.indices[k + 1], shape.indices[k + 2]};
      // The first corner's normal stands for the triangle. The limit takes in normals within about
      // 2.5 degrees of straight down.
      if (viewedFromAbove && world[corner[0]].normal[1] < -0.999f) continue;
      if (piece.mesh == kv::Mesh::Box &&
          hidden.covered(i, world[corner[0]].position, world[corner[1]].position, world[corner[2]].position)) {
        continue;
      }
      for (std::uint16_t c : corner) {
        // A corner used by several triangles of the piece is stored once and then referred to by
        // its new index.
        if (remap[c] == kUnused) {
          remap[c] = static_cast<std::uint32_t>(vertices.size());
          const Vertex& v = world[c];
          vertices.push_back(v);
          chunk.lo = {std::min(chunk.lo.x, v.position[0]), std::min(chunk.lo.y, v.position[1]),
                      std::min(chunk.lo.z, v.position[2])};
          chunk.hi = {std::max(chunk.hi.x, v.position[0]), std::max(chunk.hi.y, v.position[1]),
                      std::max(chunk.hi.z, v.position[2])};
        }
        indices.push_back(remap[c]);
      }
    }
    // Updated after each piece, so it covers all the pieces of the chunk so far.
    chunk.count = static_cast<GLsizei>(indices.size()) - chunk.first;
  }
  pieces_.clear();
  // A chunk whose faces were all hidden would only cost a visibility test.
  chunks_.erase(std::remove_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.count == 0; }), chunks_.end());
  order_.reserve(chunks_.size());
  triangles_ = static_cast<int>(indices.size() / 3);
  const GlFunctions& gl = *gl_;
  // The index buffer binding belongs to the bound vertex array. Without this, the unbinding below
  // could strip the index buffer from whichever array was bound. The static array still refers to
  // the same buffer names, so new data needs no new attribute setup.
  gl.BindVertexArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void StaticGeometry::draw(const Frustum& frustum, const LightingUniforms& lighting) {
  // Reset before the early returns, so a frame that draws nothing reports 0.
  drawCalls_ = 0;
  if (chunks_.empty()) return;
  const GlFunctions& gl = *gl_;
  // Visible chunks nearest the camera first, for the same reason as the order inside them.
  const kv::Vec3 eye{lighting.cameraPosition[0], lighting.cameraPosition[1], lighting.cameraPosition[2]};
  order_.clear();
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const Chunk& c = chunks_[i];
    if (!frustum.boxVisible(c.lo, c.hi)) continue;
    // Squared distances sort the same way and save the root.
    order_.emplace_back(kv::lengthSquared((c.lo + c.hi) * 0.5f - eye), static_cast<int>(i));
  }
  if (order_.empty()) return;
  std::sort(order_.begin(), order_.end());
  if (!program_.use(lighting)) return;
  gl.BindVertexArray(vertexArray_);
  for (const auto& [distance, index] : order_) {
    const Chunk& c = chunks_[static_cast<size_t>(index)];
    // GL takes the start as a byte offset: a chunk whose first index is 300 starts at byte 1200.
    gl.DrawElements(GL_TRIANGLES, c.count, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(c.first) * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  gl.BindVertexArray(0);
}

}  // namespace engine::render
