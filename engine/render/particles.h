// Billboard particles for coin and light bursts and TNT blasts: simulated on the CPU in
// fixed storage, drawn as one instanced call of glowing camera-facing quads.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/frame_setup.h"
#include "engine/render/lit_program.h"
#include "engine/render/shader_program.h"

namespace engine::render {

struct ParticleBurst {
  kv::Vec3 position{};
  kv::Colour colour{1, 0.85f, 0.3f, 1};
  int count = 24;
  float speed = 3;        // metres per second at the start
  float lifetime = 0.8f;  // seconds; each particle lives 60..100 % of it
  float size = 0.12f;     // half width in metres
  float gravity = 4;      // metres per second squared, downwards
  float drag = 1.5f;      // share of speed lost per second
  float upward = 0.6f;    // bias of the directions toward up, 0..1
};

class ParticleSystem {
 public:
  explicit ParticleSystem(int capacity = 4096);
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  bool build(const GlFunctions& gl, const LogSink& log);
  bool settle();  // the shaders build (see ShaderProgram::start)

  // Bursts past the capacity keep the particles already alive and drop the newest.
  void burst(const ParticleBurst& b);
  void update(float seconds);
  void clear() { alive_ = 0; }
  int alive() const { return alive_; }
  int capacity() const { return static_cast<int>(particles_.size()); }

  void draw(const LightingUniforms& lighting, const CameraView& camera);

 private:
  struct Particle {
    kv::Vec3 position, velocity;
    kv::Colour colour;
    float age, life, size, gravity, drag;
  };
  struct GpuParticle {
    float position[4];  // xyz, half size
    float colour[4];
  };
  float random();  // 0..1

  std::vector<Particle> particles_;
  std::vector<GpuParticle> upload_;
  int alive_ = 0;
  std::uint32_t seed_ = 0x9e3779b9u;
  const GlFunctions* gl_ = nullptr;
  ShaderProgram program_;
  GLint viewProjection_ = -1, right_ = -1, up_ = -1, camera_ = -1, fog_ = -1;
  GLuint buffer_ = 0, vertexArray_ = 0;
};

}  // namespace engine::render
