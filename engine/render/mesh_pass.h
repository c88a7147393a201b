// Instanced drawing of the built-in meshes: each frame's submissions go into preallocated
// per-mesh instance arrays (opaque and see-through apart) and are drawn with one call
// per mesh.
#pragma once
#include <array>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/lit_program.h"
#include "engine/render/mesh_library.h"
#include "platform/render.h"

namespace engine::render {

struct InstanceData {
  float row0[4], row1[4], row2[4];  // affine model transform, row by row
  float colour[4];
  float emission[4];  // rgb, shininess in a
};

struct MeshPassStats {
  int submitted = 0;
  int culled = 0;
  int dropped = 0;  // over the per-mesh capacity
  int drawCalls = 0;
};

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool build(const GlFunctions& gl, const LogSink& log, const MeshLibrary& meshes, int capacityPerMesh);
  bool settle() const { return program_.settle(); }  // the shaders build (see ShaderProgram::start)

  // `pixelsPerMetre`: how many pixels one metre spans one metre from the camera; meshes
  // that come out smaller than a few pixels draw in their far detail.
  void begin(const Frustum& frustum, kv::Vec3 eye, float pixelsPerMetre, float time);
  void submit(kv::Mesh mesh, const Mat4& model, const kv::Material& material);
  void drawOpaque(const LightingUniforms& lighting);
  void drawSeeThrough(const LightingUniforms& lighting);

  const MeshPassStats& stats() const { return stats_; }

 private:
  struct Batch {
    std::vector<InstanceData> instances;  // reserved once; cleared every frame
    GLuint buffer = 0;
    GLuint vertexArray = 0;
  };
  using Batches = std::array<Batch, kMeshCount * kDetailCount>;
  void drawBatches(Batches& batches);
  void createBatch(Batch& batch, kv::Mesh mesh, MeshDetail detail);

  const GlFunctions* gl_ = nullptr;
  LogSink log_;
  const MeshLibrary* meshes_ = nullptr;
  LitProgram program_;
  Frustum frustum_;
  int capacity_ = 0;
  bool overflowLogged_ = false;
  kv::Vec3 eye_{};
  float pixelsPerMetre_ = 1;
  float time_ = 0;
  Batches opaque_{};
  Batches seeThrough_{};
  MeshPassStats stats_;
};

}  // namespace engine::render
