// A lit-surface program with its uniform locations looked up once, and the per-frame
// lighting values it is given.
#pragma once
#include "engine/desktop/render/frame_setup.h"
#include "engine/desktop/render/mat4.h"
#include "engine/desktop/render/shader_program.h"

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
  int lightCount = 0;
  float lightPosition[kMaxPointLights * 4] = {};
  float lightColour[kMaxPointLights * 4] = {};
  float time = 0;

  void setFrame(const FrameSetup& setup, const Mat4& viewProjection);
  // Keeps at most kMaxPointLights; false when the light was dropped.
  bool addLight(const PointLightDesc& light);
};

class LitProgram {
 public:
  bool build(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource);
  // Binds the program and loads the frame's lighting.
  void use(const LightingUniforms& u) const;
  GLuint id() const { return program_.id(); }

 private:
  const GlFunctions* gl_ = nullptr;
  ShaderProgram program_;
  GLint viewProjection_ = -1, cameraPosition_ = -1, ambient_ = -1, sky_ = -1, ground_ = -1, sunDirection_ = -1,
        sunColour_ = -1, fogColour_ = -1, fog_ = -1, lightCount_ = -1, lightPosition_ = -1, lightColour_ = -1,
        time_ = -1;
};

}  // namespace engine::render
