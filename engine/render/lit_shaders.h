// GLSL of the lit 3D surfaces: one fragment stage shared by instanced meshes and merged
// static geometry, built in variants with and without the level light (SUN) and for a
// fixed number of point lights (LIGHTS, unrolled), so each frame pays only for what it
// shows: on a software rasteriser every instruction per pixel counts. Colours arrive in display space and
// are lit in linear space. Material values are constant over a triangle: flat varyings.
#pragma once

namespace engine::render::shaders {

// What both vertex stages hand on from a material.
#define KARVELO_MATERIAL_VARYINGS                                                                                            \
  "out vec3 v_world;\n"                                                                                                      \
  "out vec3 v_normal;\n"                                                                                                     \
  "flat out vec4 v_albedo;\n" /* linear rgb, alpha */                                                                        \
  "flat out vec3 v_glow;\n"   /* linear emission */                                                                          \
  "flat out vec2 v_shine;\n"  /* specular exponent (for exp2), strength */                                                   \
  "void material(vec4 colour, vec4 emission) {\n"                                                                            \
  "  v_albedo = vec4(colour.rgb * colour.rgb, colour.a);\n"                                                                  \
  "  v_glow = emission.rgb * emission.rgb;\n"                                                                                \
  "  float s = emission.a;\n"                                                                                                \
  "  float power = 8.0 + 1016.0 * s * s * s;\n" /* pow(x, p) near x = 1 is exp2(p * 1.44 * (x - 1)): one exp2 instead of two \
                                                   calls */                                                                  \
  "  v_shine = vec2(power * 1.4427, s * (power + 8.0) / 92.0);\n"                                                            \
  "}\n"

// Instanced: the model matrix arrives as three rows of an affine transform.
inline constexpr const char* kInstancedVertex =
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 2) in vec4 i_row0;\n"
    "layout(location = 3) in vec4 i_row1;\n"
    "layout(location = 4) in vec4 i_row2;\n"
    "layout(location = 5) in vec4 i_colour;\n"
    "layout(location = 6) in vec4 i_emission;\n"
    "uniform mat4 u_viewProjection;\n" KARVELO_MATERIAL_VARYINGS R"(
void main() {
  vec4 p = vec4(a_position, 1.0);
  v_world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
  vec3 c0 = vec3(i_row0.x, i_row1.x, i_row2.x);
  vec3 c1 = vec3(i_row0.y, i_row1.y, i_row2.y);
  vec3 c2 = vec3(i_row0.z, i_row1.z, i_row2.z);
  // The inverse transpose up to a factor: keeps normals right under uneven scale.
  vec3 n = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * a_normal;
  v_normal = dot(c0, cross(c1, c2)) < 0.0 ? -n : n;
  material(i_colour, i_emission);
  gl_Position = u_viewProjection * vec4(v_world, 1.0);
}
)";

// Merged static geometry: already in world space.
inline constexpr const char* kStaticVertex =
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 5) in vec4 a_colour;\n"
    "layout(location = 6) in vec4 a_emission;\n"
    "uniform mat4 u_viewProjection;\n" KARVELO_MATERIAL_VARYINGS R"(
void main() {
  v_world = a_position;
  v_normal = a_normal;
  material(a_colour, a_emission);
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

#undef KARVELO_MATERIAL_VARYINGS

inline constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
flat in vec4 v_albedo;
flat in vec3 v_glow;
flat in vec2 v_shine;
uniform vec3 u_cameraPosition;
uniform vec3 u_ambient;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_sunDirection;   // toward the sun
uniform vec3 u_sunColour;
uniform vec3 u_fogColour;      // linear
uniform vec3 u_fog;            // start, 1 / (end - start), max amount
#if LIGHTS > 0
uniform vec4 u_lightPosition[LIGHTS];   // xyz, 1 / range^2
uniform vec4 u_lightColour[LIGHTS];     // rgb * intensity; unused ones are black
#endif
uniform vec3 u_vignette;           // 2 / width, 2 / height, strength
out vec4 o_colour;

void main() {
  vec3 n = normalize(v_normal);
  vec3 toEye = u_cameraPosition - v_world;
  float eyeDistance2 = dot(toEye, toEye);
  float inverseDistance = inversesqrt(max(eyeDistance2, 1e-8));
  vec3 v = toEye * inverseDistance;
  float facingEye = dot(n, v);
  // See-through surfaces show their inside too: light it as seen.
  if (facingEye < 0.0 && v_albedo.a < 0.999) { n = -n; facingEye = -facingEye; }

  vec3 diffuse = u_ambient;
  vec3 specular = vec3(0.0);
#ifdef SUN
  diffuse += mix(u_ground, u_sky, n.y * 0.5 + 0.5);
  float sunFacing = dot(n, u_sunDirection);
  diffuse += u_sunColour * max(sunFacing, 0.0);
  float sunHalf = dot(n, normalize(u_sunDirection + v));
  specular += u_sunColour * (exp2(v_shine.x * (min(sunHalf, 1.0) - 1.0)) * v_shine.y * step(0.0, sunFacing));
#endif
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 toLight = u_lightPosition[i].xyz - v_world;
    float d2 = dot(toLight, toLight);
    float fade = max(1.0 - d2 * u_lightPosition[i].w, 0.0);
    vec3 l = toLight * inversesqrt(max(d2, 1e-6));
    float facing = dot(n, l);
    vec3 c = u_lightColour[i].rgb * (fade * fade);
    // Wrapped a little so the glow creeps around corners instead of cutting off hard.
    diffuse += c * max(facing * 0.8 + 0.2, 0.0);
    float half_ = dot(n, normalize(l + v));
    specular += c * (exp2(v_shine.x * (min(half_, 1.0) - 1.0)) * v_shine.y * step(0.0, facing));
  }
#endif

  vec3 colour = v_albedo.rgb * diffuse + specular;
  // Pickups glow, brighter at the rim; their flashes arrive in the emission itself.
  float edge = 1.0 - max(facingEye, 0.0);
  colour += v_glow * (0.85 + 1.6 * edge * edge * edge);
  float fog = clamp((eyeDistance2 * inverseDistance - u_fog.x) * u_fog.y, 0.0, 1.0);
  colour = mix(colour, u_fogColour, fog * fog * (3.0 - 2.0 * fog) * u_fog.z);
  // A filmic curve: deep blacks stay black, highlights roll off instead of clipping.
  vec3 mapped = (colour * (2.51 * colour + 0.03)) / (colour * (2.43 * colour + 0.59) + 0.14);
  // The screen's corners sink into the dark.
  vec2 centred = gl_FragCoord.xy * u_vignette.xy - 1.0;
  float corner = clamp(dot(centred, centred) * 0.5 - 0.15, 0.0, 1.0);
  vec3 display = sqrt(min(mapped, 1.0)) * (1.0 - u_vignette.z * corner * corner);
  // Break up banding in the dark gradients of the glow.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  o_colour = vec4(display + (noise - 0.5) / 255.0, v_albedo.a);
}
)";

}  // namespace engine::render::shaders
