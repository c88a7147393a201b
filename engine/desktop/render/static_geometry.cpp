/*
 * Bakes placed meshes into one world-space vertex and index buffer, split into square x/z cells
 * that are culled as units. build runs once; after that a scene is made with clear, an add per
 * piece and a commit, and draw can then run each frame. add only records, while commit sorts,
 * transforms and uploads. Because commit stores the chunks in buffer order, draw can merge visible
 * neighbours into one call.
 */
#include "engine/desktop/render/static_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/desktop/render/lit_shaders.h"

namespace engine::render {

StaticGeometry::~StaticGeometry() {
  // A null pointer means build never ran. Otherwise the GL context must still be current here.
  if (gl_ == nullptr) return;
  gl_->DeleteVertexArrays(1, &vertexArray_);
  gl_->DeleteBuffers(1, &vertices_);
  gl_->DeleteBuffers(1, &indices_);
}

bool StaticGeometry::build(const GlFunctions& gl, const LogSink& log, float chunkSize) {
  gl_ = &gl;
  chunkSize_ = chunkSize > 0 ? chunkSize : 8;
  if (!program_.build(gl, log, "static geometry", shaders::kStaticVertex)) return false;
  // Shapes are generated once and reused by each commit. The cast relies on mesh values running
  // from 0 to kMeshCount - 1.
  for (int i = 0; i < kMeshCount; ++i) shapes_[static_cast<size_t>(i)] = buildMesh(static_cast<kv::Mesh>(i));
  gl.GenVertexArrays(1, &vertexArray_);
  gl.GenBuffers(1, &vertices_);
  gl.GenBuffers(1, &indices_);
  gl.BindVertexArray(vertexArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The vertex array object records this binding, so it must be bound first; draw then needs only
  // the vertex array.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // Locations 0, 1, 5 and 6 must match the layout in kStaticVertex.
  const struct { GLuint location; GLint size; size_t offset; } attributes[] = {
      {0, 3, offsetof(Vertex, position)}, {1, 3, offsetof(Vertex, normal)},
      {5, 4, offsetof(Vertex, colour)}, {6, 4, offsetof(Vertex, emission)}};
  for (const auto& a : attributes) {
    gl.EnableVertexAttribArray(a.location);
    gl.VertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.offset));
  }
  gl.BindVertexArray(0);
  return true;
}

void StaticGeometry::clear() {
  pieces_.clear();
  chunks_.clear();
}

void StaticGeometry::add(kv::Mesh mesh, const Mat4& model, const kv::Material& material) {
  // A larger value would index past shapes_ in commit.
  if (static_cast<int>(mesh) >= kMeshCount) return;
  const kv::Vec3 t = model.translation();
  // floor, unlike a plain cast, keeps cells apart around zero: with size 8, x = -1 falls in cell
  // -1, not in cell 0 with x = 1. The piece's origin alone decides its cell, even if its geometry
  // reaches into the next.
  const auto cx = static_cast<long long>(std::floor(t.x / chunkSize_));
  const auto cz = static_cast<long long>(std::floor(t.z / chunkSize_));
  // Folds both cell numbers into one sortable key. If two cells ever shared a key they would just
  // form one chunk, as bounds are taken from the vertices.
  pieces_.push_back({mesh, model, material, cx * 1000003LL + cz});
}

void StaticGeometry::commit() {
  // Sorting puts each chunk's pieces side by side, so one index range can describe it; stability
  // keeps their add order.
  std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.chunk < b.chunk; });
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  chunks_.clear();
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    if (i == 0 || piece.chunk != pieces_[i - 1].chunk) {
      Chunk c;
      c.first = static_cast<GLsizei>(indices.size());
      // Inverted bounds, so the first vertex replaces both ends.
      c.lo = {1e30f, 1e30f, 1e30f};
      c.hi = {-1e30f, -1e30f, -1e30f};
      chunks_.push_back(c);
    }
    Chunk& chunk = chunks_.back();
    const MeshData& shape = shapes_[static_cast<size_t>(piece.mesh)];
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Normals go through the inverse transpose so stretched walls still light right.
    const kv::Vec3 c0{piece.model.m[0], piece.model.m[1], piece.model.m[2]};
    const kv::Vec3 c1{piece.model.m[4], piece.model.m[5], piece.model.m[6]};
    const kv::Vec3 c2{piece.model.m[8], piece.model.m[9], piece.model.m[10]};
    // These cross products equal the inverse transpose times the determinant. That avoids a
    // division, and normalising removes the leftover length, but a negative determinant would flip
    // the normals, which mirror undoes.
    const kv::Vec3 n0 = kv::cross(c1, c2), n1 = kv::cross(c2, c0), n2 = kv::cross(c0, c1);
    const float mirror = kv::dot(c0, n0) < 0 ? -1.0f : 1.0f;
    const kv::Material& m = piece.material;
    for (const MeshVertex& v : shape.vertices) {
      const kv::Vec3 p = piece.model.transformPoint({v.position[0], v.position[1], v.position[2]});
      const kv::Vec3 n = kv::normalized((n0 * v.normal[0] + n1 * v.normal[1] + n2 * v.normal[2]) * mirror);
      // Shininess travels in the emission's alpha, where the fragment stage reads it.
      vertices.push_back({{p.x, p.y, p.z},
                          {n.x, n.y, n.z},
                          {m.colour.r, m.colour.g, m.colour.b, m.colour.a},
                          {m.emission.r, m.emission.g, m.emission.b, std::clamp(m.shininess, 0.0f, 1.0f)}});
      chunk.lo = {std::min(chunk.lo.x, p.x), std::min(chunk.lo.y, p.y), std::min(chunk.lo.z, p.z)};
      chunk.hi = {std::max(chunk.hi.x, p.x), std::max(chunk.hi.y, p.y), std::max(chunk.hi.z, p.z)};
    }
    // Shape indices start at 0, so base moves them to this piece's vertices; 32 bits are needed as
    // the merged total can pass 65535.
    for (std::uint16_t index : shape.indices) indices.push_back(base + index);
    chunk.count = static_cast<GLsizei>(indices.size()) - chunk.first;
  }
  // The next commit starts from nothing, so a changed scene must add all of its pieces again.
  pieces_.clear();
  const GlFunctions& gl = *gl_;
  // With the vertex array still bound, the later unbinding of the element buffer would detach the
  // indices from it.
  gl.BindVertexArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                indices.data(), GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void StaticGeometry::draw(const Frustum& frustum, const LightingUniforms& lighting) {
  // Reset before the early return, so an empty scene reports zero calls.
  drawCalls_ = 0;
  if (chunks_.empty()) return;
  const GlFunctions& gl = *gl_;
  program_.use(lighting);
  gl.BindVertexArray(vertexArray_);
  // Neighbouring visible chunks sit next to each other in the buffer: draw them as one run.
  GLsizei runFirst = 0, runCount = 0;
  // Does nothing for an empty run, so several hidden chunks in a row cost no draw call.
  auto flushRun = [&] {
    if (runCount == 0) return;
    // The offset is in bytes: a run starting at index 36 begins at byte 144.
    gl.DrawElements(GL_TRIANGLES, runCount, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(runFirst) * sizeof(std::uint32_t)));
    ++drawCalls_;
    runCount = 0;
  };
  for (const Chunk& c : chunks_) {
    if (!frustum.boxVisible(c.lo, c.hi)) {
      flushRun();
      continue;
    }
    // Chunk ranges have no gaps, so adding counts is enough to extend a run. Four chunks of 36
    // indices with the third hidden give two calls: 72 from index 0, then 36 from index 108.
    if (runCount == 0) runFirst = c.first;
    runCount += c.count;
  }
  // Draws the run that is still open when the last chunk is visible.
  flushRun();
  gl.BindVertexArray(0);
}

}  // namespace engine::render
