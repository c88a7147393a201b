// The engine's component records. Handles in platform/ read and write these.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

struct Component {
  virtual ~Component() = default;
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual void forgetBackend() {}  // a copy starts without the original's mirrors elsewhere
  bool enabled = true;
};

template <class T>
struct ComponentOf : Component {
  std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

struct AnimatorParam {
  enum class Type : std::uint8_t { Float, Bool, Trigger } type = Type::Float;
  float value = 0;
  float velocity = 0;  // of the damped float
  bool flag = false;
};

struct AnimatorComponent : ComponentOf<AnimatorComponent> {
  std::shared_ptr<const kv::ClipGraph> clips;  // as the content described them; null: none
  float speed = 1;
  std::unordered_map<std::string, AnimatorParam> params;
  // clip playback: the state it is in, and time in it and since it began (scaled by speed)
  int state = 0;
  float stateTime = 0;
  float clipTime = 0;
  // Stride: the walk cycle's phase (a footfall every pi) and the last footfall seen
  float stepPhase = 0;
  long long footfalls = 0;
  kv::Vec3 restLocalPosition{};
  bool restCaptured = false;
  // Swing: back and forth along a local axis
  kv::Vec3 swingAxis{1, 0, 0};
  float swingAmplitude = 0;
  float swingPeriod = 2;

  const kv::ClipState* current() const {
    return clips && state >= 0 && static_cast<std::size_t>(state) < clips->states.size() ? &clips->states[static_cast<std::size_t>(state)] : nullptr;
  }
  kv::Motion motion() const { const kv::ClipState* s = current(); return s ? s->motion : kv::Motion::Still; }
  float fadeSeconds() const { const kv::ClipState* s = current(); return s ? s->fadeSeconds : 1; }
  // the current state's drive parameter, 0..1
  float drive() const;
};

struct OneShot {
  kv::AudioClip clip;
  float remaining = 0;
  float volume = 1;
};

struct AudioPlayerComponent : ComponentOf<AudioPlayerComponent> {
  kv::AudioClip clip;
  bool playing = false;
  bool paused = false;
  bool loop = false;
  bool spatial = false;
  float time = 0;
  float volume = 1;
  kv::AudioMixer mixer;
  std::vector<OneShot> oneShots;
  std::uint32_t playSerial = 0;     // bumps at every play(), for backends that mirror players
  std::uint32_t oneShotSerial = 0;  // bumps at every playOneShot()
};

struct ColliderComponent : ComponentOf<ColliderComponent> {
  kv::ColliderShape shape = kv::ColliderShape::Box;
  kv::Vec3 size{1, 1, 1};  // box: full size; sphere: x radius; capsule: x radius, y height
  kv::Vec3 center{};
  bool trigger = false;
  std::uint32_t backendId = 0;  // the physics backend's id, 0 when not registered
  void forgetBackend() override { backendId = 0; }
};

struct CharacterMoverComponent : ComponentOf<CharacterMoverComponent> {
  float radius = 0.5f;
  float height = 2.0f;
  kv::Vec3 center{0, 1, 0};
  bool grounded = false;
  kv::Vec3 velocity{};
  std::uint32_t backendId = 0;
  void forgetBackend() override { backendId = 0; }
};

struct RigidBodyComponent : ComponentOf<RigidBodyComponent> {
  float mass = 1;
  kv::Vec3 angularVelocity{};
  kv::Vec3 pendingTorque{};
  std::uint32_t backendId = 0;
  void forgetBackend() override { backendId = 0; }
};

struct MeshRendererComponent : ComponentOf<MeshRendererComponent> {
  kv::Mesh mesh = kv::Mesh::Box;
  kv::Material material{};
  bool isStatic = false;
};

struct PointLightComponent : ComponentOf<PointLightComponent> {
  kv::Colour colour{};
  float intensity = 1;
  float range = 5;  // 0 or less: lights the whole level
};

struct ButtonComponent : ComponentOf<ButtonComponent> {
  bool interactable = true;
  std::vector<kv::Binding> bindings;
  std::vector<std::function<void()>> listeners;
  int pressedFrames = 0;  // for drawing the pressed look
};

struct SliderComponent : ComponentOf<SliderComponent> {
  float minValue = 0, maxValue = 1, value = 0;
  bool interactable = true;
  std::vector<kv::Binding> bindings;
};

struct ImageComponent : ComponentOf<ImageComponent> {
  float fill = 1;
  std::string picture;
  kv::Colour colour{};
};

struct TextComponent : ComponentOf<TextComponent> {
  std::string text;
  kv::Colour colour{};
  float size = 40;
};

struct ParticlesComponent : ComponentOf<ParticlesComponent> {
  int plays = 0;
  kv::Colour colour{1, 0.85f, 0.3f, 1};
  int count = 24;
  float speed = 3;
  float lifetime = 0.8f;
};

struct UiRectComponent : ComponentOf<UiRectComponent> {
  float anchorX = 0.5f, anchorY = 0.5f, width = 100, height = 100, pivotX = 0.5f, pivotY = 0.5f;
  bool stretch = false;
  kv::Colour background{0, 0, 0, 0};
};

struct JoystickComponent : ComponentOf<JoystickComponent> {
  float horizontal = 0, vertical = 0;
};

struct CameraComponent : ComponentOf<CameraComponent> {
  float fieldOfView = 60;
};

struct VirtualCameraComponent : ComponentOf<VirtualCameraComponent> {
  kv::ObjectId follow{};
  kv::Vec3 followOffset{0, 8, -6};
  int priority = 10;
  std::uint64_t activatedSerial = 0;  // the most recently activated wins among equals
};

struct CameraBrainComponent : ComponentOf<CameraBrainComponent> {
  float defaultBlend = 2;
  kv::ObjectId live{};
  kv::Vec3 blendFromPosition{};
  kv::Quat blendFromRotation{};
  float blendTime = 0, blendDuration = 0;
};

struct PostVolumeComponent : ComponentOf<PostVolumeComponent> {
  bool hasMotionBlur = false;
  bool motionBlurOn = false;
  float motionBlurIntensity = 0.5f;
};

std::unique_ptr<Component> makeComponent(kv::ComponentKind kind);

}  // namespace engine
