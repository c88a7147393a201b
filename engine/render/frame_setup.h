// What one frame of the 3D scene is lit and seen with: the camera, the darkness (ambient),
// the optional level light that lights the whole maze, fog, and the post effects.
#pragma once
#include "platform/math.h"

namespace engine::render {

struct CameraView {
  kv::Vec3 position{0, 10, -10};
  kv::Quat rotation{};    // looks along rotation.forward()
  float fovDegrees = 60;  // vertical
  float nearPlane = 0.1f;
  float farPlane = 200;
};

// The light that lights the whole level when the light power-up is on: a sun-like
// directional part plus a sky/ground fill so walls read from every side.
struct LevelLight {
  bool enabled = false;
  kv::Vec3 direction{-0.35f, -1.0f, 0.25f};  // the way the light travels
  kv::Colour colour{1.0f, 0.95f, 0.85f, 1};
  float intensity = 1.0f;
  kv::Colour sky{0.55f, 0.6f, 0.75f, 1};
  kv::Colour ground{0.25f, 0.22f, 0.2f, 1};
  float fill = 0.8f;  // strength of the sky/ground part
};

struct Fog {
  bool enabled = true;
  kv::Colour colour{0.01f, 0.012f, 0.02f, 1};
  float start = 6;  // metres from the camera
  float end = 22;
  float maxAmount = 1;  // 1: fully fogged at `end`
};

// A light source near the character, a torch, a pickup: bright at its centre and fading
// smoothly to nothing at `range`.
struct PointLightDesc {
  kv::Vec3 position{};
  kv::Colour colour = kv::Colour::white();
  float intensity = 1;
  float range = 5;
};

struct FrameSetup {
  CameraView camera;
  kv::Colour clearColour{0.01f, 0.012f, 0.02f, 1};
  kv::Colour ambient{0.018f, 0.02f, 0.03f, 1};  // what the dark leaves visible
  LevelLight levelLight;
  Fog fog;
  float drawDistance = 0;  // beyond it nothing is drawn; 0: the fog's end, or the far plane
  float time = 0;          // seconds, drives the glint of emissive pickups
  float motionBlur = 0;    // 0: off; up to 0.95: share of the previous frame kept
  float vignette = 0.35f;  // darkening of the screen's corners, 0..1
};

inline constexpr int kMaxPointLights = 8;

}  // namespace engine::render
