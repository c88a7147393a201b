// The component handles of platform/: each reads or writes the component record on the
// object it wraps, and does nothing when the object or the component is gone.
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry_store.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/postfx.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

// Builds a record with its default values, or gives null for Count and for values outside the
// enum. Each kind must be paired with its own record type, because code such as AudioSystem::tick
// casts by kind without a check.
std::unique_ptr<Component> makeComponent(kv::ComponentKind kind) {
  using K = kv::ComponentKind;
  // There is no default label, so a compiler that warns about unhandled enum values can point to a
  // kind left out here.
  switch (kind) {
    case K::Animator: return std::make_unique<AnimatorComponent>();
    case K::AudioPlayer: return std::make_unique<AudioPlayerComponent>();
    case K::Collider: return std::make_unique<ColliderComponent>();
    case K::CharacterMover: return std::make_unique<CharacterMoverComponent>();
    case K::RigidBody: return std::make_unique<RigidBodyComponent>();
    case K::MeshRenderer: return std::make_unique<MeshRendererComponent>();
    case K::PointLight: return std::make_unique<PointLightComponent>();
    case K::Button: return std::make_unique<ButtonComponent>();
    case K::Slider: return std::make_unique<SliderComponent>();
    case K::Image: return std::make_unique<ImageComponent>();
    case K::Text: return std::make_unique<TextComponent>();
    case K::Particles: return std::make_unique<ParticlesComponent>();
    case K::Joystick: return std::make_unique<JoystickComponent>();
    case K::UiRect: return std::make_unique<UiRectComponent>();
    case K::Camera: return std::make_unique<CameraComponent>();
    case K::VirtualCamera: return std::make_unique<VirtualCameraComponent>();
    case K::CameraBrain: return std::make_unique<CameraBrainComponent>();
    case K::PostVolume: return std::make_unique<PostVolumeComponent>();
    case K::Count: break;
  }
  return nullptr;
}

}  // namespace engine

namespace {
using engine::World;
// Finds the record afresh at every call, in the world in charge at that moment, so the methods
// below keep no pointer between calls. Null has to be tested for each time.
template <class T>
T* comp(kv::Object o, kv::ComponentKind k) {
  World* w = engine::Engine::worldInCharge();
  return w ? w->component<T>(o.id(), k) : nullptr;
}
// picture() and text() return references, so they need a string that outlives the call when there
// is no component.
const std::string kEmpty;
}  // namespace

namespace kv {

// ---- Animator ----
#define KV_ANIM engine::AnimatorComponent* a = comp<engine::AnimatorComponent>(obj_, kind)
// KV_ANIM declares a, the record or null, for the methods up to its #undef.
Animator::operator bool() const { KV_ANIM; return a != nullptr; }
// Uses find and not [], so asking for an unknown name gives 0 without adding a parameter.
float Animator::getFloat(std::string_view name) const {
  KV_ANIM;
  if (!a) return 0;
  auto it = a->params.find(std::string(name));
  return it == a->params.end() ? 0 : it->second.value;
}
// Sets the value at once, adding the parameter if it is new. The velocity is cleared so that a
// later damped call does not carry on an old movement.
void Animator::setFloat(std::string_view name, float value) const {
  KV_ANIM;
  if (!a) return;
  auto& p = a->params[std::string(name)];
  p.type = engine::AnimatorParam::Type::Float;
  p.value = value;
  p.velocity = 0;
}
// Takes one step toward target and keeps the speed in the parameter, so it must be called again
// each frame with that frame's deltaTime. From 0 to 1 with dampTime 0.1 and deltaTime 0.02: omega
// is 20, x 0.4, ex 0.670, temp -0.4, which gives a value of about 0.062 and a velocity of about
// 5.36 for the next call.
void Animator::setFloat(std::string_view name, float target, float dampTime, float deltaTime) const {
  KV_ANIM;
  if (!a) return;
  auto& p = a->params[std::string(name)];
  p.type = engine::AnimatorParam::Type::Float;
  // With no damping time the value jumps to the target. With no time passed it stays as it is,
  // velocity included. Either way the division by dampTime below is never reached with 0.
  if (dampTime <= 0 || deltaTime <= 0) {
    if (dampTime <= 0) { p.value = target; p.velocity = 0; }
    return;
  }
  // critically damped spring toward the target (the usual smooth-damp)
  const float omega = 2.0f / dampTime;
  const float x = omega * deltaTime;
  const float ex = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = p.value - target;
  const float temp = (p.velocity + omega * change) * deltaTime;
  p.velocity = (p.velocity - omega * temp) * ex;
  float out = target + (change + temp) * ex;
  // p.value is still the old value here and tells from which side the target is approached. From 0
  // toward 1, an out of 1.05 makes both sides true and is cut to 1; from 2 toward 1, an out of 0.9
  // makes both false and is cut as well.
  if ((target - p.value > 0) == (out > target)) {  // no overshoot
    out = target;
    p.velocity = 0;
  }
  p.value = out;
}
// Bools and triggers share the flag field, and the type is not looked at here, so a set trigger
// also reads as true.
bool Animator::getBool(std::string_view name) const {
  KV_ANIM;
  if (!a) return false;
  auto it = a->params.find(std::string(name));
  return it != a->params.end() && it->second.flag;
}
void Animator::setBool(std::string_view name, bool value) const {
  KV_ANIM;
  if (!a) return;
  auto& p = a->params[std::string(name)];
  p.type = engine::AnimatorParam::Type::Bool;
  p.flag = value;
}
// The flag stays up until it is written again; reading it with isTriggerSet does not use it up.
void Animator::setTrigger(std::string_view name) const {
  KV_ANIM;
  if (!a) return;
  auto& p = a->params[std::string(name)];
  p.type = engine::AnimatorParam::Type::Trigger;
  p.flag = true;
}
// Lowers the flag of a known parameter and never adds one, unlike setTrigger.
void Animator::resetTrigger(std::string_view name) const {
  KV_ANIM;
  if (!a) return;
  auto it = a->params.find(std::string(name));
  if (it != a->params.end()) it->second.flag = false;
}
// Checks the type as well as the flag, so a bool of the same name that is true does not pass for a
// trigger.
bool Animator::isTriggerSet(std::string_view name) const {
  KV_ANIM;
  if (!a) return false;
  auto it = a->params.find(std::string(name));
  return it != a->params.end() && it->second.type == engine::AnimatorParam::Type::Trigger && it->second.flag;
}
// Without an animator this gives 1, the same as a new record's speed.
float Animator::speed() const { KV_ANIM; return a ? a->speed : 1; }
void Animator::setSpeed(float speed) const { KV_ANIM; if (a) a->speed = speed; }
bool Animator::enabled() const { KV_ANIM; return a && a->enabled; }
void Animator::setEnabled(bool enabled) const { KV_ANIM; if (a) a->enabled = enabled; }
// The graph is replaced as a whole and is const behind a shared pointer, so cloned records can
// share it without copying. Playback goes back to state 0, as the old index might not exist in the
// new graph. Parameters are kept.
void Animator::setClips(ClipGraph clips) const {
  KV_ANIM;
  if (!a) return;
  a->clips = std::make_shared<const ClipGraph>(std::move(clips));
  a->state = 0;
  a->stateTime = 0;
}
// The view points into the clip graph's own string, so copy it if it must outlast a setClips or
// the object. It is empty when there is no current state.
std::string_view Animator::state() const {
  KV_ANIM;
  const ClipState* s = a ? a->current() : nullptr;
  return s ? std::string_view(s->name) : std::string_view();
}
// Only the direction of axis counts, as it is stored at unit length; amplitude and period are
// stored as given.
void Animator::setSwing(Vec3 axis, float amplitude, float period) const {
  KV_ANIM;
  if (!a) return;
  a->swingAxis = normalized(axis);
  a->swingAmplitude = amplitude;
  a->swingPeriod = period;
}
#undef KV_ANIM

// ---- MeshRenderer, PointLight ----
MeshRenderer::operator bool() const { return comp<engine::MeshRendererComponent>(obj_, kind) != nullptr; }
bool MeshRenderer::enabled() const { auto* m = comp<engine::MeshRendererComponent>(obj_, kind); return m && m->enabled; }
void MeshRenderer::setEnabled(bool e) const { if (auto* m = comp<engine::MeshRendererComponent>(obj_, kind)) m->enabled = e; }
void MeshRenderer::set(Mesh mesh, Material material) const {
  if (auto* m = comp<engine::MeshRendererComponent>(obj_, kind)) { m->mesh = mesh; m->material = material; }
}
void MeshRenderer::setStatic(bool st) const { if (auto* m = comp<engine::MeshRendererComponent>(obj_, kind)) m->isStatic = st; }
// Box is also the answer without a renderer, so test the handle first where the difference
// matters.
Mesh MeshRenderer::mesh() const { auto* m = comp<engine::MeshRendererComponent>(obj_, kind); return m ? m->mesh : Mesh::Box; }
Material MeshRenderer::material() const { auto* m = comp<engine::MeshRendererComponent>(obj_, kind); return m ? m->material : Material{}; }
PointLight::operator bool() const { return comp<engine::PointLightComponent>(obj_, kind) != nullptr; }
void PointLight::set(Colour c, float intensity, float range) const {
  if (auto* l = comp<engine::PointLightComponent>(obj_, kind)) { l->colour = c; l->intensity = intensity; l->range = range; }
}
bool PointLight::enabled() const { auto* l = comp<engine::PointLightComponent>(obj_, kind); return l && l->enabled; }
void PointLight::setEnabled(bool e) const { if (auto* l = comp<engine::PointLightComponent>(obj_, kind)) l->enabled = e; }

// ---- UI ----
namespace {
// `control` is the button or slider the binding sits on: the caller in the log.
void invoke(const std::string& control, const Binding& b, const FieldValue& eventValue) {
  // A binding can outlive its target, so a missing one is logged and skipped, and the control's
  // other bindings still run.
  if (!b.target) {
    kv::log(control + ": " + b.className + "." + b.operation + ": its target object is gone");
    return;
  }
  // The behaviour is looked up by class name at each call and not when the binding is made, so the
  // object's present behaviours decide.
  Behaviour* target = b.target.behaviourNamed(b.className);
  if (!target) {
    kv::log(control + ": " + b.className + "." + b.operation + ": no " + b.className + " on " + b.target.name());
    return;
  }
  // With Arg::None the argument stays a default FieldValue. With EventValue it is what the control
  // passed in: the new value for a slider, an empty one for a button.
  FieldValue arg;
  switch (b.arg) {
    case Binding::Arg::None: break;
    case Binding::Arg::Int: arg = static_cast<std::int64_t>(b.intArg); break;
    case Binding::Arg::Float: arg = static_cast<double>(b.floatArg); break;
    case Binding::Arg::Text: arg = b.textArg; break;
    case Binding::Arg::EventValue: arg = eventValue; break;
  }
  kv::callOperation(*target, b.operation, arg, control);
}
}  // namespace

Button::operator bool() const { return comp<engine::ButtonComponent>(obj_, kind) != nullptr; }
bool Button::interactable() const { auto* b = comp<engine::ButtonComponent>(obj_, kind); return b && b->interactable; }
void Button::setInteractable(bool i) const { if (auto* b = comp<engine::ButtonComponent>(obj_, kind)) b->interactable = i; }
// Bindings add up: the same one bound twice runs twice per click.
void Button::bind(Binding binding) const { if (auto* b = comp<engine::ButtonComponent>(obj_, kind)) b->bindings.push_back(std::move(binding)); }
void Button::onClick(std::function<void()> action) const { if (auto* b = comp<engine::ButtonComponent>(obj_, kind)) b->listeners.push_back(std::move(action)); }
// Runs the bindings, then the listeners, each in the order they were added. When it refuses, it
// returns false and gives the first reason met in whyNot, which may be null. True means that the
// click was accepted, even if a binding found no target.
bool Button::click(std::string* whyNot) const {
  auto* b = comp<engine::ButtonComponent>(obj_, kind);
  if (!b) { if (whyNot) *whyNot = "no button"; return false; }
  if (!obj_.activeInHierarchy()) { if (whyNot) *whyNot = "button " + obj_.name() + " is not active"; return false; }
  if (!b->interactable) { if (whyNot) *whyNot = "button " + obj_.name() + " is not interactable"; return false; }
  if (!b->enabled) { if (whyNot) *whyNot = "button " + obj_.name() + " is disabled"; return false; }
  // Written before anything is called, because b may no longer exist once a binding has run.
  b->pressedFrames = 6;
  const auto bindings = b->bindings;    // a click may rebuild the scene
  // Both lists are copied before the first call. This also lets a listener add another one without
  // disturbing the loop; the new one runs from the next click on.
  const auto listeners = b->listeners;
  const std::string control = "button " + obj_.name();
  for (const Binding& bind : bindings) invoke(control, bind, {});
  // Calling an empty std::function throws, hence the test.
  for (const auto& l : listeners) if (l) l();
  return true;
}

Slider::operator bool() const { return comp<engine::SliderComponent>(obj_, kind) != nullptr; }
float Slider::value() const { auto* s = comp<engine::SliderComponent>(obj_, kind); return s ? s->value : 0; }
// Clamps into the range: 1.7 on a 0..1 slider is stored as 1. NaN needs its own case, since its
// comparisons are false and std::clamp would hand it back unchanged.
void Slider::setValueWithoutNotify(float v) const {
  if (auto* s = comp<engine::SliderComponent>(obj_, kind)) s->value = std::isnan(v) ? s->minValue : std::clamp(v, s->minValue, s->maxValue);
}
// Notifies only when the stored value changes. On a 0..1 slider standing at 1, setValue(3) is
// clamped to 1 and calls nothing. This also ends the recursion when a binding sets the same slider
// to the value it already has.
void Slider::setValue(float v) const {
  auto* s = comp<engine::SliderComponent>(obj_, kind);
  if (!s) return;
  const float old = s->value;
  setValueWithoutNotify(v);
  if (s->value == old) return;
  // The clamped value is read once, before the calls, so every binding gets the same number even
  // if an earlier one moves the slider.
  const FieldValue ev = static_cast<double>(s->value);
  // A copy, for the same reason as in Button::click: s must not be used once a binding has run.
  const auto bindings = s->bindings;
  const std::string control = "slider " + obj_.name();
  for (const Binding& b : bindings) invoke(control, b, ev);
}
float Slider::minValue() const { auto* s = comp<engine::SliderComponent>(obj_, kind); return s ? s->minValue : 0; }
float Slider::maxValue() const { auto* s = comp<engine::SliderComponent>(obj_, kind); return s ? s->maxValue : 1; }
// Pulls the value into the new range without telling the bindings: 8 becomes 5 under 0..5. lo must
// not be greater than hi, as std::clamp requires.
void Slider::setRange(float lo, float hi) const {
  if (auto* s = comp<engine::SliderComponent>(obj_, kind)) { s->minValue = lo; s->maxValue = hi; s->value = std::clamp(s->value, lo, hi); }
}
void Slider::bind(Binding binding) const { if (auto* s = comp<engine::SliderComponent>(obj_, kind)) s->bindings.push_back(std::move(binding)); }
bool Slider::interactable() const { auto* s = comp<engine::SliderComponent>(obj_, kind); return s && s->interactable; }
void Slider::setInteractable(bool i) const { if (auto* s = comp<engine::SliderComponent>(obj_, kind)) s->interactable = i; }

Image::operator bool() const { return comp<engine::ImageComponent>(obj_, kind) != nullptr; }
float Image::fillAmount() const { auto* i = comp<engine::ImageComponent>(obj_, kind); return i ? i->fill : 0; }
// NaN counts as empty; std::clamp alone would let it through.
void Image::setFillAmount(float f) const { if (auto* i = comp<engine::ImageComponent>(obj_, kind)) i->fill = std::isnan(f) ? 0 : std::clamp(f, 0.0f, 1.0f); }
// The reference is into the record, so take a copy before anything that may change the picture or
// destroy the object.
const std::string& Image::picture() const { auto* i = comp<engine::ImageComponent>(obj_, kind); return i ? i->picture : kEmpty; }
void Image::setPicture(std::string p) const { if (auto* i = comp<engine::ImageComponent>(obj_, kind)) i->picture = std::move(p); }
Colour Image::colour() const { auto* i = comp<engine::ImageComponent>(obj_, kind); return i ? i->colour : Colour{}; }
void Image::setColour(Colour c) const { if (auto* i = comp<engine::ImageComponent>(obj_, kind)) i->colour = c; }
bool Image::enabled() const { auto* i = comp<engine::ImageComponent>(obj_, kind); return i && i->enabled; }
void Image::setEnabled(bool e) const { if (auto* i = comp<engine::ImageComponent>(obj_, kind)) i->enabled = e; }

Text::operator bool() const { return comp<engine::TextComponent>(obj_, kind) != nullptr; }
// As with Image::picture, the reference is good only while the record and its text stay as they
// are.
const std::string& Text::text() const { auto* t = comp<engine::TextComponent>(obj_, kind); return t ? t->text : kEmpty; }
void Text::setText(std::string s) const { if (auto* t = comp<engine::TextComponent>(obj_, kind)) t->text = std::move(s); }
Colour Text::colour() const { auto* t = comp<engine::TextComponent>(obj_, kind); return t ? t->colour : Colour{}; }
void Text::setColour(Colour c) const { if (auto* t = comp<engine::TextComponent>(obj_, kind)) t->colour = c; }
float Text::size() const { auto* t = comp<engine::TextComponent>(obj_, kind); return t ? t->size : 0; }
void Text::setSize(float s) const { if (auto* t = comp<engine::TextComponent>(obj_, kind)) t->size = s; }

Particles::operator bool() const { return comp<engine::ParticlesComponent>(obj_, kind) != nullptr; }
// Adds to a count and does not set a flag, so two calls in one frame still show up as two plays.
void Particles::play() const { if (auto* p = comp<engine::ParticlesComponent>(obj_, kind)) ++p->plays; }
int Particles::timesPlayed() const { auto* p = comp<engine::ParticlesComponent>(obj_, kind); return p ? p->plays : 0; }
// Changes the look alone; the play count is left as it was.
void Particles::setLook(Colour c, int count, float speed, float lifetime) const {
  if (auto* p = comp<engine::ParticlesComponent>(obj_, kind)) { p->colour = c; p->count = count; p->speed = speed; p->lifetime = lifetime; }
}

UiRect::operator bool() const { return comp<engine::UiRectComponent>(obj_, kind) != nullptr; }
namespace {
// A UI object's rectangle on the 1920x1080 reference canvas: its world position is where its
// pivot sits (x right, y up from the bottom-left corner).
struct Rect { float x, y, w, h; };
// Uses the nearest ancestor that has a UiRect, passing over plain objects in between, and the
// whole canvas when there is none.
Rect parentRect(Object o) {
  for (Object p = o.parent(); p; p = p.parent()) {
    if (auto* r = comp<engine::UiRectComponent>(p, UiRect::kind)) {
      const Vec3 pos = p.position();
      // Steps from the pivot back to the bottom-left corner: a 400x200 parent with its pivot 0.5,
      // 0.5 at (960, 540) starts at (760, 440).
      return {pos.x - r->pivotX * r->width, pos.y - r->pivotY * r->height, r->width, r->height};
    }
  }
  return {0, 0, 1920, 1080};
}
}  // namespace
// Anchors are fractions of the parent's rectangle and offsets are canvas units. Anchor 1, 1 with
// offset -20, -20 on the bare canvas puts the pivot at (1900, 1060); with pivot 1, 1 and size
// 200x100 the rectangle spans 1700..1900 by 960..1060. The position is worked out once, from the
// parent as it is now, so parent the object and lay out its parent first.
void UiRect::set(float ax, float ay, float ox, float oy, float w, float h, float px, float py) const {
  auto* r = comp<engine::UiRectComponent>(obj_, kind);
  if (!r) return;
  r->anchorX = ax; r->anchorY = ay; r->width = w; r->height = h; r->pivotX = px; r->pivotY = py; r->stretch = false;
  const Rect p = parentRect(obj_);
  obj_.setPosition({p.x + ax * p.w + ox, p.y + ay * p.h + oy, 0});
}
// Copies the parent's present size and puts the pivot in its middle, (960, 540) on the bare
// canvas. The parent's rectangle has to be final before this call, as nothing here follows a later
// change.
void UiRect::setStretch() const {
  auto* r = comp<engine::UiRectComponent>(obj_, kind);
  if (!r) return;
  const Rect p = parentRect(obj_);
  r->stretch = true;
  r->anchorX = r->anchorY = r->pivotX = r->pivotY = 0.5f;
  r->width = p.w;
  r->height = p.h;
  obj_.setPosition({p.x + p.w / 2, p.y + p.h / 2, 0});
}
void UiRect::setBackground(Colour c) const { if (auto* r = comp<engine::UiRectComponent>(obj_, kind)) r->background = c; }
float UiRect::width() const { auto* r = comp<engine::UiRectComponent>(obj_, kind); return r ? r->width : 0; }
float UiRect::height() const { auto* r = comp<engine::UiRectComponent>(obj_, kind); return r ? r->height : 0; }

Joystick::operator bool() const { return comp<engine::JoystickComponent>(obj_, kind) != nullptr; }
float Joystick::horizontal() const { auto* j = comp<engine::JoystickComponent>(obj_, kind); return j ? j->horizontal : 0; }
float Joystick::vertical() const { auto* j = comp<engine::JoystickComponent>(obj_, kind); return j ? j->vertical : 0; }
// Each axis is limited on its own, so a full diagonal of 1, 1 has a length of about 1.41.
void Joystick::setValues(float h, float v) const {
  if (auto* j = comp<engine::JoystickComponent>(obj_, kind)) { j->horizontal = std::clamp(h, -1.0f, 1.0f); j->vertical = std::clamp(v, -1.0f, 1.0f); }
}

// ---- cameras ----
Camera::operator bool() const { return comp<engine::CameraComponent>(obj_, kind) != nullptr; }
// Searches at every call and returns the first camera object that is active and tagged MainCamera.
// The handle is empty when there is none, so callers should test it.
Camera Camera::main() {
  World* w = engine::Engine::worldInCharge();
  if (!w) return {};
  for (ObjectId id : w->objectsWith(kind)) {
    auto* r = w->get(id);
    if (r && r->activeInHierarchy && r->tag == "MainCamera") return Camera(Object(id));
  }
  return {};
}
// The direction comes from the object itself, so it does not depend on the camera record.
Vec3 Camera::forward() const { return obj_.forward(); }
Vec3 Camera::right() const { return obj_.right(); }
void Camera::setFieldOfView(float d) const { if (auto* c = comp<engine::CameraComponent>(obj_, kind)) c->fieldOfView = d; }
// 60 matches the default of a new CameraComponent.
float Camera::fieldOfView() const { auto* c = comp<engine::CameraComponent>(obj_, kind); return c ? c->fieldOfView : 60; }

VirtualCamera::operator bool() const { return comp<engine::VirtualCameraComponent>(obj_, kind) != nullptr; }
Object VirtualCamera::follow() const {
  auto* v = comp<engine::VirtualCameraComponent>(obj_, kind);
  // A non-null v means that comp found a world, so worldInCharge can be used here without another
  // test. A target that has died gives an empty Object.
  return v && engine::Engine::worldInCharge()->alive(v->follow) ? Object(v->follow) : Object();
}
// Only the id is kept, so the target may be destroyed later; CameraSystem::tick then leaves this
// camera where it last stood.
void VirtualCamera::setFollow(Object t) const { if (auto* v = comp<engine::VirtualCameraComponent>(obj_, kind)) v->follow = t.id(); }
void VirtualCamera::setFollowOffset(Vec3 o) const { if (auto* v = comp<engine::VirtualCameraComponent>(obj_, kind)) v->followOffset = o; }
int VirtualCamera::priority() const { auto* v = comp<engine::VirtualCameraComponent>(obj_, kind); return v ? v->priority : 0; }
// Takes effect at the next CameraSystem::tick, where the highest number wins.
void VirtualCamera::setPriority(int p) const { if (auto* v = comp<engine::VirtualCameraComponent>(obj_, kind)) v->priority = p; }

CameraBrain::operator bool() const { return comp<engine::CameraBrainComponent>(obj_, kind) != nullptr; }
float CameraBrain::defaultBlend() const { auto* b = comp<engine::CameraBrainComponent>(obj_, kind); return b ? b->defaultBlend : 0; }
// Read when the live camera changes, so a blend already under way keeps its old duration.
void CameraBrain::setDefaultBlend(float s) const { if (auto* b = comp<engine::CameraBrainComponent>(obj_, kind)) b->defaultBlend = s; }
// Tells what the last CameraSystem::tick chose; it is empty before the first choice and once that
// camera is gone.
Object CameraBrain::liveCamera() const {
  auto* b = comp<engine::CameraBrainComponent>(obj_, kind);
  return b && engine::Engine::worldInCharge()->alive(b->live) ? Object(b->live) : Object();
}

// ---- post-processing ----
PostVolume::operator bool() const { return comp<engine::PostVolumeComponent>(obj_, kind) != nullptr; }
// The result is a handle on the same object and not a copy of the settings, so changes through it
// reach this volume.
MotionBlur PostVolume::motionBlur() const {
  auto* v = comp<engine::PostVolumeComponent>(obj_, kind);
  return v && v->hasMotionBlur ? MotionBlur(obj_) : MotionBlur();
}
// Adds the effect but does not switch it on: a new record has motionBlurOn false until
// setActive(true). Calling it again changes just the intensity.
void PostVolume::addMotionBlur(float intensity) const {
  if (auto* v = comp<engine::PostVolumeComponent>(obj_, kind)) { v->hasMotionBlur = true; v->motionBlurIntensity = intensity; }
}
// Motion blur has no component kind of its own. Its fields sit in the volume's record, hence the
// lookup by PostVolume::kind.
MotionBlur::operator bool() const {
  auto* v = comp<engine::PostVolumeComponent>(obj_, PostVolume::kind);
  return v && v->hasMotionBlur;
}
bool MotionBlur::active() const { auto* v = comp<engine::PostVolumeComponent>(obj_, PostVolume::kind); return v && v->hasMotionBlur && v->motionBlurOn; }
// Ignored until addMotionBlur has been called.
void MotionBlur::setActive(bool on) const {
  if (auto* v = comp<engine::PostVolumeComponent>(obj_, PostVolume::kind); v && v->hasMotionBlur) v->motionBlurOn = on;
}
float MotionBlur::intensity() const { auto* v = comp<engine::PostVolumeComponent>(obj_, PostVolume::kind); return v ? v->motionBlurIntensity : 0; }

}  // namespace kv
