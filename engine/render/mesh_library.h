// The built-in meshes uploaded once at start-up into one vertex and one index buffer.
#pragma once
#include <array>

#include "engine/render/gl_functions.h"
#include "engine/render/mesh_shapes.h"

namespace engine::render {

struct MeshRange {
  GLintptr vertexOffset = 0;  // bytes into the vertex buffer
  GLintptr indexOffset = 0;   // bytes into the index buffer
  GLsizei indexCount = 0;
  float radius = 1;  // bounding sphere about the origin
};

class MeshLibrary {
 public:
  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  void build(const GlFunctions& gl);
  const MeshRange& range(kv::Mesh mesh, MeshDetail detail = MeshDetail::Near) const {
    return ranges_[static_cast<size_t>(mesh) * kDetailCount + static_cast<size_t>(detail)];
  }
  GLuint vertexBuffer() const { return vertices_; }
  GLuint indexBuffer() const { return indices_; }

  // Points attributes 0 (position) and 1 (normal) of the bound vertex array at `mesh`.
  void bindAttributes(kv::Mesh mesh, MeshDetail detail) const;

 private:
  const GlFunctions* gl_ = nullptr;
  GLuint vertices_ = 0, indices_ = 0;
  std::array<MeshRange, kMeshCount * kDetailCount> ranges_{};
};

}  // namespace engine::render
