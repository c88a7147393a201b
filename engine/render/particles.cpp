/*
 * Keeps the live particles packed at the front of a fixed array, with alive_ marking the end.
 * burst appends there, update ages and moves them and fills gaps from the back, and draw converts
 * the live part for the GPU. build and a successful settle must come before draw, which needs the
 * uniform locations. draw sets no blend or depth state, so the caller has to.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

// gl_VertexID 0..3 gives the strip corners (-1,-1), (1,-1), (-1,1), (1,1). Fog dims the colour
// toward black instead of mixing in a fog colour, which suits light that is added to the picture.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 i_position;
layout(location = 1) in vec4 i_colour;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;
out vec2 v_corner;
out vec4 v_colour;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 world = i_position.xyz + (u_right * corner.x + u_up * corner.y) * i_position.w;
  float fog = clamp((distance(world, u_cameraPosition) - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;
  v_corner = corner;
  v_colour = i_colour * (1.0 - fog);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// The colour is already multiplied by its alpha and goes out with alpha 0, so premultiplied
// blending adds light without darkening what is behind.
constexpr const char* kFragment = R"(
in vec2 v_corner;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  float r2 = dot(v_corner, v_corner);
  if (r2 >= 1.0) discard;
  // A soft halo with a hot white core: reads as a spark rather than a flat dot.
  float halo = (1.0 - r2) * (1.0 - r2);
  float core = exp(-r2 * 18.0);
  vec3 c = v_colour.rgb * halo + vec3(core) * 0.6;
  o_colour = vec4(c * v_colour.a, 0.0);
}
)";

}  // namespace

// At least one slot, so a zero or negative capacity still gives a non-empty buffer.
ParticleSystem::ParticleSystem(int capacity) {
  particles_.resize(static_cast<size_t>(std::max(capacity, 1)));
  upload_.resize(particles_.size());
}

// gl_ stays null until build, so an unbuilt system makes no GL calls. Otherwise the context must
// still be current.
ParticleSystem::~ParticleSystem() {
  if (gl_ == nullptr) return;
  gl_->DeleteBuffers(1, &buffer_);
  gl_->DeleteVertexArrays(1, &vertexArray_);
}

bool ParticleSystem::settle() {
  if (!program_.settle()) return false;
  viewProjection_ = program_.uniform("u_viewProjection");
  right_ = program_.uniform("u_right");
  up_ = program_.uniform("u_up");
  camera_ = program_.uniform("u_cameraPosition");
  fog_ = program_.uniform("u_fog");
  return true;
}

bool ParticleSystem::build(const GlFunctions& gl, const LogSink& log) {
  gl_ = &gl;
  program_.start(gl, log, "particles", kVertex, kFragment);
  gl.GenVertexArrays(1, &vertexArray_);
  gl.GenBuffers(1, &buffer_);
  gl.BindVertexArray(vertexArray_);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(GpuParticle)), nullptr, GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(GpuParticle));
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuParticle, position)));
  // Divisor 1 advances the data per particle, so all four corners read the same entry.
  gl.VertexAttribDivisor(0, 1);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuParticle, colour)));
  gl.VertexAttribDivisor(1, 1);
  gl.BindVertexArray(0);
  return true;
}

// A xorshift generator: the seed must never be 0, which would map to itself. The top 24 bits fit a
// float exactly, so the result stays below 1.
float ParticleSystem::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::burst(const ParticleBurst& b) {
  const int room = capacity() - alive_;
  // With 4090 of 4096 alive, a burst of 24 adds only 6.
  const int count = std::min(std::max(b.count, 0), room);
  const float upward = std::clamp(b.upward, 0.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    // A direction on the sphere, leaned toward up, with some spread in speed.
    const float z = 2 * random() - 1;
    // An even height z plus an even angle spreads directions evenly over the sphere; the max
    // guards the root against rounding below zero.
    const float a = 6.2831853f * random();
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    kv::Vec3 dir{s * std::cos(a), z, s * std::sin(a)};
    dir = kv::normalized(kv::lerp(dir, kv::Vec3{dir.x * 0.5f, std::fabs(dir.y) + 0.5f, dir.z * 0.5f}, upward));
    Particle& p = particles_[static_cast<size_t>(alive_++)];
    p.position = b.position;
    p.velocity = dir * (b.speed * (0.45f + 0.55f * random()));
    p.colour = b.colour;
    p.age = 0;
    // The lower limit keeps life above zero (at least 0.006 s), as draw divides by it.
    p.life = std::max(b.lifetime, 0.01f) * (0.6f + 0.4f * random());
    p.size = b.size * (0.6f + 0.7f * random());
    p.gravity = b.gravity;
    p.drag = b.drag;
  }
}

void ParticleSystem::update(float seconds) {
  if (seconds <= 0) return;
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += seconds;
    if (p.age >= p.life) {
      // The last live particle moves into the gap, and i stays put so that it is updated in this
      // step too. Order is not kept.
      p = particles_[static_cast<size_t>(--alive_)];
      continue;
    }
    // Without the limit a long step would reverse the motion: drag 1.5 over 1 s gives -0.5.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * seconds);
    p.velocity.y -= p.gravity * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
}

void ParticleSystem::draw(const LightingUniforms& lighting, const CameraView& camera) {
  if (alive_ == 0 || gl_ == nullptr) return;
  const GlFunctions& gl = *gl_;
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    const float t = p.age / p.life;
    // Quick flash in, long fade out, shrinking a little as it cools.
    const float fade = std::min(1.0f, t * 12.0f) * (1.0f - t) * (1.0f - t);
    GpuParticle& g = upload_[static_cast<size_t>(i)];
    g.position[0] = p.position.x;
    g.position[1] = p.position.y;
    g.position[2] = p.position.z;
    g.position[3] = p.size * (1.0f - 0.5f * t);
    g.colour[0] = p.colour.r;
    g.colour[1] = p.colour.g;
    g.colour[2] = p.colour.b;
    g.colour[3] = p.colour.a * fade;
  }
  const kv::Vec3 right = camera.rotation.right(), up = camera.rotation.up();
  gl.UseProgram(program_.id());
  gl.UniformMatrix4fv(viewProjection_, 1, GL_FALSE, lighting.viewProjection.m);
  gl.Uniform3f(right_, right.x, right.y, right.z);
  gl.Uniform3f(up_, up.x, up.y, up.z);
  gl.Uniform3f(camera_, camera.position.x, camera.position.y, camera.position.z);
  gl.Uniform3f(fog_, lighting.fog[0], lighting.fog[1], lighting.fog[2]);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Fresh storage of the same size lets the driver avoid waiting for a draw still reading the old
  // data; only the live part is then uploaded.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(GpuParticle)), nullptr, GL_STREAM_DRAW);
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(alive_) * static_cast<GLsizeiptr>(sizeof(GpuParticle)),
                   upload_.data());
  gl.BindVertexArray(vertexArray_);
  gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, alive_);
  gl.BindVertexArray(0);
}

}  // namespace engine::render
