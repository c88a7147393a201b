// A lit-surface program in its variants (with or without the level light, for 0, 1, 2, 4
// or 8 point lights), uniform locations looked up once, and the per-frame lighting values
// it is given.
#pragma once
#include <array>

#include "engine/render/frame_setup.h"
#include "engine/render/mat4.h"
#include "engine/render/shader_program.h"

namespace engine::render {

// The frame's lighting in the form the shaders take, computed once per frame.
struct LightingUniforms {
  Mat4 viewProjection;
  float cameraPosition[3] = {};
  float ambient[3] = {};
  float sky[3] = {};
  float ground[3] = {};
  float sunDirection[3] = {0, 1, 0};
  float sunColour[3] = {};
  float fogColour[3] = {};
  float fog[3] = {1e6f, 0, 0};
  bool sun = false;
  int lightCount = 0;
  float lightPosition[kMaxPointLights * 4] = {};
  float lightColour[kMaxPointLights * 4] = {};
  float vignette[3] = {};

  void setFrame(const FrameSetup& setup, const Mat4& viewProjection, int width, int height);
  // Keeps at most kMaxPointLights; false when the light was dropped.
  bool addLight(const PointLightDesc& light);
};

class LitProgram {
 public:
  // Starts the plainest variant at once, and settle() has its answer (a shader that does not
  // build is found at start-up); the others are built the first time a frame needs them, which
  // keeps the start short on a software renderer, where each costs tens of milliseconds.
  void build(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource);
  bool settle() const { return buildVariant(0); }
  // Binds the variant the frame needs and loads the frame's lighting; false (drawing nothing)
  // when that variant cannot be built.
  bool use(const LightingUniforms& u) const;

 private:
  static constexpr int kTiers[] = {0, 1, 2, 4, 8};
  static constexpr int kTierCount = 5;
  struct Variant {
    ShaderProgram program;
    bool started = false, built = false, failed = false;
    int lights = 0;
    GLint viewProjection = -1, cameraPosition = -1, ambient = -1, sky = -1, ground = -1, sunDirection = -1, sunColour = -1,
          fogColour = -1, fog = -1, lightPosition = -1, lightColour = -1, vignette = -1;
  };
  void startVariant(std::size_t index) const;
  bool buildVariant(std::size_t index) const;
  const GlFunctions* gl_ = nullptr;
  LogSink log_;
  const char* name_ = "";
  const char* vertexSource_ = "";
  mutable std::array<Variant, 2 * kTierCount> variants_;  // index: sun * kTierCount + tier
};

}  // namespace engine::render
