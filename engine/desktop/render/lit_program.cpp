/*
 * Turns a frame's camera, ambient, level light, fog and point lights into shader values, then
 * uploads them to a program. For each frame setFrame comes first, because it resets the light
 * count; addLight then appends lights, and use sends the result. Light colours are converted to
 * linear space here, while fog colour stays in display space because the fragment stage squares it
 * itself.
 */
#include "engine/desktop/render/lit_program.h"

#include <algorithm>

#include "engine/desktop/render/lit_shaders.h"

namespace engine::render {

namespace {

// Squaring stands in for display-to-linear decoding and pairs with the sqrt at the end of the
// fragment stage. The scale is applied after squaring, so 0.5 at scale 2 gives 0.25 * 2 = 0.5.
void linear(float out[3], kv::Colour c, float scale = 1) {
  out[0] = c.r * c.r * scale;
  out[1] = c.g * c.g * scale;
  out[2] = c.b * c.b * scale;
}

void display(float out[3], kv::Colour c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
}

}  // namespace

void LightingUniforms::setFrame(const FrameSetup& s, const Mat4& vp) {
  viewProjection = vp;
  cameraPosition[0] = s.camera.position.x;
  cameraPosition[1] = s.camera.position.y;
  cameraPosition[2] = s.camera.position.z;
  linear(ambient, s.ambient);
  const LevelLight& level = s.levelLight;
  if (level.enabled) {
    linear(sky, level.sky, level.fill);
    linear(ground, level.ground, level.fill);
    linear(sunColour, level.colour, level.intensity);
    // The level stores the way the light travels; the shader wants the vector toward the sun,
    // hence the negation.
    const kv::Vec3 toSun = kv::normalized(-level.direction);
    sunDirection[0] = toSun.x;
    sunDirection[1] = toSun.y;
    sunDirection[2] = toSun.z;
  } else {
    // Black colours are what switch the level light off; sunDirection keeps its previous value.
    std::fill(sky, sky + 3, 0.0f);
    std::fill(ground, ground + 3, 0.0f);
    std::fill(sunColour, sunColour + 3, 0.0f);
  }
  display(fogColour, s.fog.colour);
  if (s.fog.enabled && s.fog.end > s.fog.start) {
    fog[0] = s.fog.start;
    // Stored as a reciprocal so the shader only multiplies: start 10 and end 30 give 0.05, so
    // distance 20 yields 0.5 before smoothing. The end > start test keeps this division away from
    // zero.
    fog[1] = 1.0f / (s.fog.end - s.fog.start);
    fog[2] = std::clamp(s.fog.maxAmount, 0.0f, 1.0f);
  } else {
    fog[0] = 1e6f;
    fog[1] = 0;
    fog[2] = 0;
  }
  lightCount = 0;
  time = s.time;
}

bool LightingUniforms::addLight(const PointLightDesc& light) {
  // Lights are kept in arrival order, so once the array is full later ones are dropped however
  // bright they are. The range test also guards the division below.
  if (lightCount >= kMaxPointLights || light.range <= 0 || light.intensity <= 0) return false;
  float* p = lightPosition + lightCount * 4;
  p[0] = light.position.x;
  p[1] = light.position.y;
  p[2] = light.position.z;
  // The shader multiplies squared distance by this and stops at 1: range 4 stores 0.0625, and 16 *
  // 0.0625 = 1.
  p[3] = 1.0f / (light.range * light.range);
  float* c = lightColour + lightCount * 4;
  linear(c, light.colour, light.intensity);
  c[3] = 1;
  ++lightCount;
  return true;
}

bool LitProgram::build(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource) {
  // Only the address is kept, so the function table must outlive this object.
  gl_ = &gl;
  if (!program_.build(gl, log, name, vertexSource, shaders::kLitFragment)) return false;
  viewProjection_ = program_.uniform("u_viewProjection");
  cameraPosition_ = program_.uniform("u_cameraPosition");
  ambient_ = program_.uniform("u_ambient");
  sky_ = program_.uniform("u_sky");
  ground_ = program_.uniform("u_ground");
  sunDirection_ = program_.uniform("u_sunDirection");
  sunColour_ = program_.uniform("u_sunColour");
  fogColour_ = program_.uniform("u_fogColour");
  fog_ = program_.uniform("u_fog");
  lightCount_ = program_.uniform("u_lightCount");
  lightPosition_ = program_.uniform("u_lightPosition");
  lightColour_ = program_.uniform("u_lightColour");
  time_ = program_.uniform("u_time");
  return true;
}

void LitProgram::use(const LightingUniforms& u) const {
  const GlFunctions& gl = *gl_;
  gl.UseProgram(program_.id());
  gl.UniformMatrix4fv(viewProjection_, 1, GL_FALSE, u.viewProjection.m);
  gl.Uniform3f(cameraPosition_, u.cameraPosition[0], u.cameraPosition[1], u.cameraPosition[2]);
  gl.Uniform3f(ambient_, u.ambient[0], u.ambient[1], u.ambient[2]);
  gl.Uniform3f(sky_, u.sky[0], u.sky[1], u.sky[2]);
  gl.Uniform3f(ground_, u.ground[0], u.ground[1], u.ground[2]);
  gl.Uniform3f(sunDirection_, u.sunDirection[0], u.sunDirection[1], u.sunDirection[2]);
  gl.Uniform3f(sunColour_, u.sunColour[0], u.sunColour[1], u.sunColour[2]);
  gl.Uniform3f(fogColour_, u.fogColour[0], u.fogColour[1], u.fogColour[2]);
  gl.Uniform3f(fog_, u.fog[0], u.fog[1], u.fog[2]);
  gl.Uniform1i(lightCount_, u.lightCount);
  // Whole arrays are sent each time; slots past lightCount may hold an earlier frame's lights,
  // which the shader skips by count. Its arrays and loop are fixed at 8, so change kMaxPointLights
  // together with them.
  gl.Uniform4fv(lightPosition_, kMaxPointLights, u.lightPosition);
  gl.Uniform4fv(lightColour_, kMaxPointLights, u.lightColour);
  gl.Uniform1f(time_, u.time);
}

}  // namespace engine::render
