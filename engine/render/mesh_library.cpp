/*
 * Packs the built-in meshes, at each level of detail, into one shared vertex buffer and one index
 * buffer, and records where each piece lies. build fills those ranges, and bindAttributes later
 * uses them to aim a vertex array at one mesh. The GL table given to build must outlive this
 * object, because the destructor deletes through it.
 */
#include "engine/render/mesh_library.h"

#include <cstddef>
#include <vector>

namespace engine::render {

MeshLibrary::~MeshLibrary() {
  if (gl_ == nullptr) return;
  gl_->DeleteBuffers(1, &vertices_);
  gl_->DeleteBuffers(1, &indices_);
}

void MeshLibrary::build(const GlFunctions& gl) {
  gl_ = &gl;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  for (size_t i = 0; i < ranges_.size(); ++i) {
    // Undoes the index formula in range(), so the two must change together.
    const auto mesh = static_cast<kv::Mesh>(i / kDetailCount);
    const auto detail = static_cast<MeshDetail>(i % kDetailCount);
    const MeshData data = buildMesh(mesh, detail);
    MeshRange& r = ranges_[i];
    // Offsets are taken before this mesh is appended. Its indices still count from its own first
    // vertex, and the vertex offset makes up for that, so the 16-bit limit applies to each mesh
    // and not to the whole buffer.
    r.vertexOffset = static_cast<GLintptr>(vertices.size() * sizeof(MeshVertex));
    r.indexOffset = static_cast<GLintptr>(indices.size() * sizeof(std::uint16_t));
    r.indexCount = static_cast<GLsizei>(data.indices.size());
    r.radius = meshBoundingRadius(mesh);
    vertices.insert(vertices.end(), data.vertices.begin(), data.vertices.end());
    indices.insert(indices.end(), data.indices.begin(), data.indices.end());
  }
  gl.GenBuffers(1, &vertices_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  gl.GenBuffers(1, &indices_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                GL_STATIC_DRAW);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// A vertex array must be bound already: it records the index buffer binding, and each attribute
// pointer captures the vertex buffer bound at that moment.
void MeshLibrary::bindAttributes(kv::Mesh mesh, MeshDetail detail) const {
  const GlFunctions& gl = *gl_;
  const MeshRange& r = range(mesh, detail);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(r.vertexOffset + offsetof(MeshVertex, position)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(r.vertexOffset + offsetof(MeshVertex, normal)));
}

}  // namespace engine::render
