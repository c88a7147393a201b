/*
 * Turns a frame's camera, level light, fog and point lights into shader-ready numbers, then picks,
 * builds and binds the shader variant that fits them. Each frame runs setFrame first, which also
 * empties the light list, then addLight per light, then use, which chooses a variant from the sun
 * flag and light count and uploads the values. Variants are built on demand inside const calls, so
 * their cache is mutable, and build has to come before any of that.
 */
#include "engine/render/lit_program.h"

#include <algorithm>
#include <string>

#include "engine/render/lit_shaders.h"

namespace engine::render {

namespace {

// Squaring approximates the display-to-linear curve, and the square root at the end of the
// fragment shader undoes it. The scale applies after squaring, so it multiplies light linearly:
// channel 0.5 at scale 2 gives 0.25 * 2 = 0.5.
void linear(float out[3], kv::Colour c, float scale = 1) {
  out[0] = c.r * c.r * scale;
  out[1] = c.g * c.g * scale;
  out[2] = c.b * c.b * scale;
}

}  // namespace

void LightingUniforms::setFrame(const FrameSetup& s, const Mat4& vp, int width, int height) {
  viewProjection = vp;
  cameraPosition[0] = s.camera.position.x;
  cameraPosition[1] = s.camera.position.y;
  cameraPosition[2] = s.camera.position.z;
  linear(ambient, s.ambient);
  const LevelLight& level = s.levelLight;
  sun = level.enabled;
  if (level.enabled) {
    linear(sky, level.sky, level.fill);
    linear(ground, level.ground, level.fill);
    linear(sunColour, level.colour, level.intensity);
    // The level's direction is the way the light travels, while the shader wants the way toward
    // the sun.
    const kv::Vec3 toSun = kv::normalized(-level.direction);
    sunDirection[0] = toSun.x;
    sunDirection[1] = toSun.y;
    sunDirection[2] = toSun.z;
  } else {
    // sunDirection keeps its old value here, as variants without SUN do not read it.
    std::fill(sky, sky + 3, 0.0f);
    std::fill(ground, ground + 3, 0.0f);
    std::fill(sunColour, sunColour + 3, 0.0f);
  }
  linear(fogColour, s.fog.colour);
  // Requiring end > start keeps the division below finite. With start 20 and end 70 the slope is
  // 0.02, so a point 45 away is (45 - 20) * 0.02 = 0.5 of the way in.
  if (s.fog.enabled && s.fog.end > s.fog.start && s.fog.maxAmount > 0) {
    fog[0] = s.fog.start;
    fog[1] = 1.0f / (s.fog.end - s.fog.start);
    fog[2] = std::clamp(s.fog.maxAmount, 0.0f, 1.0f);
  } else {
    // A zero slope and a zero amount turn the shader's fog mix into a no-op, so no variant without
    // fog is needed.
    fog[0] = 1e6f;
    fog[1] = 0;
    fog[2] = 0;
  }
  lightCount = 0;
  // Slots past the lights in use stay black, so a variant with room to spare adds nothing.
  std::fill(lightColour, lightColour + kMaxPointLights * 4, 0.0f);
  std::fill(lightPosition, lightPosition + kMaxPointLights * 4, 0.0f);
  // Maps pixels to -1..1 once the shader subtracts 1: at width 800, pixel 400 gives 400 * 0.0025 -
  // 1 = 0. The max avoids dividing by zero for an empty viewport.
  vignette[0] = 2.0f / static_cast<float>(std::max(width, 1));
  vignette[1] = 2.0f / static_cast<float>(std::max(height, 1));
  vignette[2] = std::clamp(s.vignette, 0.0f, 1.0f);
}

bool LightingUniforms::addLight(const PointLightDesc& light) {
  // Lights are kept in the order they are added, so when slots run out the later ones lose. The
  // range test also protects the division below.
  if (lightCount >= kMaxPointLights || light.range <= 0 || light.intensity <= 0) return false;
  float* p = lightPosition + lightCount * 4;
  p[0] = light.position.x;
  p[1] = light.position.y;
  p[2] = light.position.z;
  // Lets the shader fade by squared distance without a root: range 5 stores 0.04, and at distance
  // 5 the fade is 1 - 25 * 0.04 = 0.
  p[3] = 1.0f / (light.range * light.range);
  float* c = lightColour + lightCount * 4;
  linear(c, light.colour, light.intensity);
  c[3] = 1;
  ++lightCount;
  return true;
}

// Only the pointers to the GL table, name and vertex source are kept, and later variants use them
// again, so all three must outlive this program.
void LitProgram::build(const GlFunctions& gl, const LogSink& log, const char* name, const char* vertexSource) {
  gl_ = &gl;
  log_ = log;
  name_ = name;
  vertexSource_ = vertexSource;
  // build() runs once per program, at start-up: every variant is still unbuilt
  startVariant(0);
}

void LitProgram::startVariant(std::size_t i) const {
  Variant& v = variants_[i];
  // The first kTierCount indices lack the sun and the rest have it: index 7 is SUN with kTiers[2],
  // two lights.
  const bool sun = i >= static_cast<size_t>(kTierCount);
  v.lights = kTiers[i % kTierCount];
  const std::string defines = std::string(sun ? "#define SUN\n" : "") + "#define LIGHTS " + std::to_string(v.lights) + "\n";
  v.program.start(*gl_, log_, name_, vertexSource_, shaders::kLitFragment, defines.c_str());
  v.started = true;
}

bool LitProgram::buildVariant(std::size_t i) const {
  Variant& v = variants_[i];
  if (v.built) return true;
  // A failure is remembered, so a broken variant is not tried again every frame.
  if (v.failed) return false;
  if (!v.started) startVariant(i);
  if (!v.program.settle()) {
    v.failed = true;
    return false;
  }
  v.viewProjection = v.program.uniform("u_viewProjection");
  v.cameraPosition = v.program.uniform("u_cameraPosition");
  v.ambient = v.program.uniform("u_ambient");
  v.sky = v.program.uniform("u_sky");
  v.ground = v.program.uniform("u_ground");
  v.sunDirection = v.program.uniform("u_sunDirection");
  v.sunColour = v.program.uniform("u_sunColour");
  v.fogColour = v.program.uniform("u_fogColour");
  v.fog = v.program.uniform("u_fog");
  v.lightPosition = v.program.uniform("u_lightPosition");
  v.lightColour = v.program.uniform("u_lightColour");
  v.vignette = v.program.uniform("u_vignette");
  v.built = true;
  return true;
}

bool LitProgram::use(const LightingUniforms& u) const {
  const GlFunctions& gl = *gl_;
  // Finds the smallest tier that holds the lights: three lights pass 0, 1 and 2 and stop at 4.
  // Beyond the last tier the search stays there.
  int tier = 0;
  while (kTiers[tier] < u.lightCount && tier + 1 < kTierCount) ++tier;
  const std::size_t index = static_cast<size_t>((u.sun ? kTierCount : 0) + tier);
  if (!buildVariant(index)) return false;
  const Variant& v = variants_[index];
  gl.UseProgram(v.program.id());
  gl.UniformMatrix4fv(v.viewProjection, 1, GL_FALSE, u.viewProjection.m);
  gl.Uniform3f(v.cameraPosition, u.cameraPosition[0], u.cameraPosition[1], u.cameraPosition[2]);
  gl.Uniform3f(v.ambient, u.ambient[0], u.ambient[1], u.ambient[2]);
  gl.Uniform3f(v.sky, u.sky[0], u.sky[1], u.sky[2]);
  gl.Uniform3f(v.ground, u.ground[0], u.ground[1], u.ground[2]);
  gl.Uniform3f(v.sunDirection, u.sunDirection[0], u.sunDirection[1], u.sunDirection[2]);
  gl.Uniform3f(v.sunColour, u.sunColour[0], u.sunColour[1], u.sunColour[2]);
  gl.Uniform3f(v.fogColour, u.fogColour[0], u.fogColour[1], u.fogColour[2]);
  gl.Uniform3f(v.fog, u.fog[0], u.fog[1], u.fog[2]);
  // The variant for no lights declares no light arrays. The others load the whole tier, not just
  // lightCount, so kMaxPointLights must be no smaller than the largest tier.
  if (v.lights > 0) {
    gl.Uniform4fv(v.lightPosition, v.lights, u.lightPosition);
    gl.Uniform4fv(v.lightColour, v.lights, u.lightColour);
  }
  gl.Uniform3f(v.vignette, u.vignette[0], u.vignette[1], u.vignette[2]);
  return true;
}

}  // namespace engine::render
