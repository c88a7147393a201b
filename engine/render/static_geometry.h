// Level geometry that does not move (floor tiles, walls) merged into one buffer at level
// set-up, in square chunks of the ground plane so that chunks out of view or beyond the
// draw distance cost nothing. Thousands of tiles then draw in a few calls.
#pragma once
#include <array>
#include <utility>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/lit_program.h"
#include "engine/render/mesh_shapes.h"
#include "platform/render.h"

namespace engine::render {

class StaticGeometry {
 public:
  StaticGeometry() = default;
  ~StaticGeometry();
  StaticGeometry(const StaticGeometry&) = delete;
  StaticGeometry& operator=(const StaticGeometry&) = delete;

  bool build(const GlFunctions& gl, const LogSink& log, float chunkSize = 8);
  bool settle() const { return program_.settle(); }  // the shaders build (see ShaderProgram::start)

  // Level set-up: clear, add every static piece, then commit once. Faces no camera can
  // see are left out: box faces lying against or inside another opaque box (floor under a
  // wall, wall against wall), and with `viewedFromAbove` every face that looks straight down.
  void clear();
  void add(kv::Mesh mesh, const Mat4& model, const kv::Material& material);
  void commit(bool viewedFromAbove = true);

  int triangleCount() const { return triangles_; }

  int drawCalls() const { return drawCalls_; }
  int chunkCount() const { return static_cast<int>(chunks_.size()); }
  void draw(const Frustum& frustum, const LightingUniforms& lighting);

 private:
  struct Piece {
    kv::Mesh mesh;
    Mat4 model;
    kv::Material material;
    long long chunk;
  };
  struct Chunk {
    kv::Vec3 lo, hi;
    GLsizei first = 0;  // first index
    GLsizei count = 0;
  };
  struct Vertex {
    float position[3];
    float normal[3];
    float colour[4];
    float emission[4];
  };

  const GlFunctions* gl_ = nullptr;
  LitProgram program_;
  float chunkSize_ = 8;
  std::array<MeshData, kMeshCount> shapes_{};
  std::vector<Piece> pieces_;
  std::vector<Chunk> chunks_;
  std::vector<std::pair<float, int>> order_;  // visible chunks by distance, reused every frame
  GLuint vertexArray_ = 0, vertices_ = 0, indices_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace engine::render
