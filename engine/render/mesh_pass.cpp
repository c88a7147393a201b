/*
 * Collects the frame's objects into one batch per mesh, detail level and opacity, and draws each
 * batch with a single instanced call. begin empties the batches and sets the view, submit culls an
 * object and files its instance data, and the two draw calls upload and render what was filed.
 * Batches keep their contents after drawing, until the next begin. The mesh library must be built
 * before build is called here, and both it and the GL table must outlive the pass.
 */
#include "engine/render/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/render/lit_shaders.h"

namespace engine::render {

MeshPass::~MeshPass() {
  if (gl_ == nullptr) return;
  for (auto* batches : {&opaque_, &seeThrough_}) {
    for (Batch& b : *batches) {
      gl_->DeleteBuffers(1, &b.buffer);
      gl_->DeleteVertexArrays(1, &b.vertexArray);
    }
  }
}

bool MeshPass::build(const GlFunctions& gl, const LogSink& log, const MeshLibrary& meshes, int capacityPerMesh) {
  gl_ = &gl;
  log_ = log;
  meshes_ = &meshes;
  capacity_ = std::max(capacityPerMesh, 1);
  program_.build(gl, log, "instanced meshes", shaders::kInstancedVertex);
  for (size_t i = 0; i < opaque_.size(); ++i) {
    const auto mesh = static_cast<kv::Mesh>(i / kDetailCount);
    const auto detail = static_cast<MeshDetail>(i % kDetailCount);
    createBatch(opaque_[i], mesh, detail);
    createBatch(seeThrough_[i], mesh, detail);
  }
  return true;
}

// The order matters: bindAttributes needs the vertex array bound, and it captures the mesh's
// vertex buffer before the instance buffer takes over the GL_ARRAY_BUFFER binding.
void MeshPass::createBatch(Batch& batch, kv::Mesh mesh, MeshDetail detail) {
  const GlFunctions& gl = *gl_;
  batch.instances.reserve(static_cast<size_t>(capacity_));
  gl.GenVertexArrays(1, &batch.vertexArray);
  gl.BindVertexArray(batch.vertexArray);
  meshes_->bindAttributes(mesh, detail);
  gl.GenBuffers(1, &batch.buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, batch.buffer);
  // Only reserves storage for a full batch; the instances arrive in drawBatches.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceData)) * capacity_, nullptr, GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const size_t offsets[5] = {offsetof(InstanceData, row0), offsetof(InstanceData, row1), offsetof(InstanceData, row2),
                             offsetof(InstanceData, colour), offsetof(InstanceData, emission)};
  // Locations 2 to 6 match the i_ inputs of kInstancedVertex. A divisor of 1 advances them once
  // per instance instead of once per vertex.
  for (GLuint a = 0; a < 5; ++a) {
    gl.EnableVertexAttribArray(2 + a);
    gl.VertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[a]));
    gl.VertexAttribDivisor(2 + a, 1);
  }
  gl.BindVertexArray(0);
}

// Clearing keeps the vectors' memory, so later frames need not allocate. overflowLogged_ is not
// reset, so the overflow message appears once per pass and not once per frame.
void MeshPass::begin(const Frustum& frustum, kv::Vec3 eye, float pixelsPerMetre, float time) {
  frustum_ = frustum;
  time_ = time;
  eye_ = eye;
  pixelsPerMetre_ = pixelsPerMetre;
  stats_ = {};
  for (Batch& b : opaque_) b.instances.clear();
  for (Batch& b : seeThrough_) b.instances.clear();
}

void MeshPass::submit(kv::Mesh mesh, const Mat4& model, const kv::Material& material) {
  const auto index = static_cast<size_t>(mesh);
  if (index >= static_cast<size_t>(kMeshCount)) return;
  ++stats_.submitted;
  // The lengths of the first three columns are the scales along the mesh's axes. The largest one
  // bounds the sphere: a scale of (1, 3, 2) triples the radius.
  const float sx = kv::length(kv::Vec3{model.m[0], model.m[1], model.m[2]});
  const float sy = kv::length(kv::Vec3{model.m[4], model.m[5], model.m[6]});
  const float sz = kv::length(kv::Vec3{model.m[8], model.m[9], model.m[10]});
  const float radius = meshes_->range(mesh).radius * std::max({sx, sy, sz});
  if (!frustum_.sphereVisible(model.translation(), radius)) {
    ++stats_.culled;
    return;
  }
  // Below about thirty pixels across the far detail looks the same and costs far less.
  const kv::Vec3 centre = model.translation();
  // The lower bound keeps the distance above zero when the eye sits at the object's centre.
  const float distance = std::max(kv::length(centre - eye_), 1e-3f);
  // Compares the projected radius with 16 pixels, without dividing. With radius 1 and 800 pixels
  // per metre, distance 60 gives 800 < 960 and the far mesh, while distance 40 gives 800 against
  // 640 and the near one.
  const bool far = radius * pixelsPerMetre_ < 16.0f * distance;
  const size_t slot = index * kDetailCount + (far ? 1 : 0);
  // The fragment shader uses the same 0.999 alpha limit to light the inside of see-through
  // surfaces, so keep the two equal.
  Batch& batch = (material.colour.a < 0.999f ? seeThrough_ : opaque_)[slot];
  // The GPU buffer holds exactly capacity_ instances, so one more would make the upload in
  // drawBatches overrun it.
  if (batch.instances.size() >= static_cast<size_t>(capacity_)) {
    ++stats_.dropped;
    if (!overflowLogged_) {
      writeLog(log_, "render: more than " + std::to_string(capacity_) + " instances of mesh " + std::to_string(index) +
                         " in one frame; the rest are not drawn");
      overflowLogged_ = true;
    }
    return;
  }
  InstanceData& d = batch.instances.emplace_back();
  // The model matrix is affine, so its constant last row is left out and the shader gets three
  // rows.
  for (int c = 0; c < 4; ++c) {
    d.row0[c] = model.at(0, c);
    d.row1[c] = model.at(1, c);
    d.row2[c] = model.at(2, c);
  }
  const kv::Colour& col = material.colour;
  const kv::Colour& em = material.emission;
  d.colour[0] = col.r;
  d.colour[1] = col.g;
  d.colour[2] = col.b;
  d.colour[3] = col.a;
  // Glowing pickups flash now and then, each at its own moment.
  float glint = 1;
  // The sixteenth power of the wave keeps each flash short, and the position shifts its phase. The
  // shader squares emission, hence the root: at the peak glint is sqrt(2.7), about 1.64, and the
  // linear glow is 2.7 times as strong.
  if (em.r + em.g + em.b > 0) {
    const float wave = std::max(0.0f, std::sin(time_ * 2.6f + kv::dot(centre, {1.7f, 2.3f, 3.1f})));
    const float w2 = wave * wave, w4 = w2 * w2, w8 = w4 * w4;
    glint = std::sqrt(1.0f + 1.7f * w8 * w8);
  }
  d.emission[0] = em.r * glint;
  d.emission[1] = em.g * glint;
  d.emission[2] = em.b * glint;
  // The emission's alpha slot carries shininess, which the vertex shader turns into the specular
  // exponent and strength.
  d.emission[3] = std::clamp(material.shininess, 0.0f, 1.0f);
}

void MeshPass::drawBatches(Batches& batches) {
  const GlFunctions& gl = *gl_;
  for (size_t i = 0; i < batches.size(); ++i) {
    Batch& b = batches[i];
    if (b.instances.empty()) continue;
    const auto bytes = static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData));
    gl.BindBuffer(GL_ARRAY_BUFFER, b.buffer);
    // Orphan the previous frame's storage so the driver never waits for the GPU to finish it.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceData)) * capacity_, nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, b.instances.data());
    gl.BindVertexArray(b.vertexArray);
    const MeshRange& r = meshes_->range(static_cast<kv::Mesh>(i / kDetailCount), static_cast<MeshDetail>(i % kDetailCount));
    // The index offset selects the mesh within the shared buffer; its vertex offset is already in
    // the vertex array's attribute pointers.
    gl.DrawElementsInstanced(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(r.indexOffset),
                             static_cast<GLsizei>(b.instances.size()));
    ++stats_.drawCalls;
  }
  gl.BindVertexArray(0);
}

void MeshPass::drawOpaque(const LightingUniforms& lighting) {
  if (program_.use(lighting)) drawBatches(opaque_);
}

// Instances go out grouped by mesh in submit order, with no sorting by depth. Blend and depth
// state are left to the caller.
void MeshPass::drawSeeThrough(const LightingUniforms& lighting) {
  if (program_.use(lighting)) drawBatches(seeThrough_);
}

}  // namespace engine::render
