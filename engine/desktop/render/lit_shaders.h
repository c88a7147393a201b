// GLSL of the lit 3D surfaces: one fragment stage shared by instanced meshes and merged
// static geometry. Colours arrive in display space and are lit in linear space.
#pragma once

namespace engine::render::shaders {

// Instanced: the model matrix arrives as three rows of an affine transform.
inline constexpr const char* kInstancedVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_row0;
layout(location = 3) in vec4 i_row1;
layout(location = 4) in vec4 i_row2;
layout(location = 5) in vec4 i_colour;
layout(location = 6) in vec4 i_emission;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_colour;
out vec4 v_emission;
flat out float v_phase;
void main() {
  vec4 p = vec4(a_position, 1.0);
  v_world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
  vec3 c0 = vec3(i_row0.x, i_row1.x, i_row2.x);
  vec3 c1 = vec3(i_row0.y, i_row1.y, i_row2.y);
  vec3 c2 = vec3(i_row0.z, i_row1.z, i_row2.z);
  // The inverse transpose up to a factor: keeps normals right under uneven scale.
  vec3 n = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * a_normal;
  v_normal = dot(c0, cross(c1, c2)) < 0.0 ? -n : n;
  v_colour = i_colour;
  v_emission = i_emission;
  vec3 origin = vec3(i_row0.w, i_row1.w, i_row2.w);
  v_phase = dot(origin, vec3(1.7, 2.3, 3.1));
  gl_Position = u_viewProjection * vec4(v_world, 1.0);
}
)";

// Merged static geometry: already in world space.
inline constexpr const char* kStaticVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 5) in vec4 a_colour;
layout(location = 6) in vec4 a_emission;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_colour;
out vec4 v_emission;
flat out float v_phase;
void main() {
  v_world = a_position;
  v_normal = a_normal;
  v_colour = a_colour;
  v_emission = a_emission;
  v_phase = dot(floor(a_position), vec3(1.7, 2.3, 3.1));
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Light is summed in linear space, then emission, fog, tone mapping and a square root for display
// follow in that order. Vertex alpha below 0.999 marks a surface whose normal is turned toward the
// eye, so its back is lit too. Emission alpha carries shininess: 0 gives exponent 8 and no
// highlight, 1 gives exponent 1024 and scale 1032 / 64 = 16.125. Point lights fade by (1 -
// d²/range²)², so 0.5625 remains at half range and nothing at full range. The phase staggers the
// flashes of glowing objects at different places.
inline constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_colour;
in vec4 v_emission;
flat in float v_phase;
uniform vec3 u_cameraPosition;
uniform vec3 u_ambient;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_sunDirection;   // toward the sun
uniform vec3 u_sunColour;      // zero when the level is dark
uniform vec3 u_fogColour;
uniform vec3 u_fog;            // start, 1 / (end - start), max amount
uniform int u_lightCount;
uniform vec4 u_lightPosition[8];   // xyz, 1 / range^2
uniform vec4 u_lightColour[8];     // rgb * intensity
uniform float u_time;
out vec4 o_colour;

vec3 toneMap(vec3 x) {
  // A filmic curve: deep blacks stay black, highlights roll off instead of clipping.
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec3 n = normalize(v_normal);
  vec3 toEye = u_cameraPosition - v_world;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 1e-4);
  if (dot(n, v) < 0.0 && v_colour.a < 0.999) n = -n;
  vec3 albedo = v_colour.rgb * v_colour.rgb;
  float shine = v_emission.a;
  float power = exp2(3.0 + 7.0 * shine);
  float specularScale = shine * (power + 8.0) / 64.0;

  vec3 diffuse = u_ambient + mix(u_ground, u_sky, n.y * 0.5 + 0.5);
  vec3 specular = vec3(0.0);
  float sunFacing = dot(n, u_sunDirection);
  diffuse += u_sunColour * max(sunFacing, 0.0);
  vec3 h = normalize(u_sunDirection + v);
  specular += u_sunColour * pow(max(dot(n, h), 0.0), power) * specularScale * step(0.0, sunFacing);

  for (int i = 0; i < 8; ++i) {
    if (i >= u_lightCount) break;
    vec3 toLight = u_lightPosition[i].xyz - v_world;
    float d2 = dot(toLight, toLight);
    float x = d2 * u_lightPosition[i].w;
    if (x >= 1.0) continue;
    float window = (1.0 - x) * (1.0 - x);
    vec3 l = toLight * inversesqrt(max(d2, 1e-6));
    float facing = dot(n, l);
    // Wrapped a little so the glow creeps around corners instead of cutting off hard.
    float wrapped = max((facing + 0.25) / 1.25, 0.0);
    vec3 c = u_lightColour[i].rgb * window;
    diffuse += c * wrapped;
    vec3 hl = normalize(l + v);
    specular += c * pow(max(dot(n, hl), 0.0), power) * specularScale * step(0.0, facing);
  }

  vec3 colour = albedo * diffuse + specular;
  vec3 glow = v_emission.rgb * v_emission.rgb;
  if (dot(glow, glow) > 0.0) {
    // Pickups glint: a steady glow, a brighter rim, and now and then a flash.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    float flash = pow(max(sin(u_time * 2.6 + v_phase), 0.0), 16.0);
    colour += glow * (0.85 + 1.6 * rim + 1.4 * flash);
  }

  float fog = clamp((distance - u_fog.x) * u_fog.y, 0.0, 1.0);
  fog = fog * fog * (3.0 - 2.0 * fog) * u_fog.z;
  vec3 fogLinear = u_fogColour * u_fogColour;
  colour = mix(colour, fogLinear, fog);

  vec3 display = sqrt(toneMap(colour));
  // Break up banding in the dark gradients of the glow.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  display += (noise - 0.5) / 255.0;
  o_colour = vec4(display, v_colour.a);
}
)";

}  // namespace engine::render::shaders
