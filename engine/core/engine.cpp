#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/registry_store.h"
#include "platform/tween.h"

namespace engine {

namespace {
Engine* gEngine = nullptr;
}

Engine* Engine::current() { return gEngine; }

Engine::Engine(EngineServices services) : services_(services), sequences_(world_), tweens_(world_) {
  gEngine = this;
  World::setCurrent(&world_);
  Sequences::setCurrent(&sequences_);
  Tweens::setCurrent(&tweens_);
  contacts_.reserve(64);
  scratch_.reserve(1024);
}

Engine::~Engine() {
  sequences_.discardAll();
  tweens_.killAll();
  world_.destroyAllNow();
  if (gEngine == this) gEngine = nullptr;
  if (World::current() == &world_) World::setCurrent(nullptr);
  if (Sequences::current() == &sequences_) Sequences::setCurrent(nullptr);
  if (Tweens::current() == &tweens_) Tweens::setCurrent(nullptr);
}

void Engine::setPhysics(PhysicsBackend* physics) {
  if (physics_) world_.removeObserver(physics_);
  physics_ = physics;
  if (physics_) world_.addObserver(physics_);
}

void Engine::launch() { loadNow(); }

void Engine::requestLoad(int index) {
  if (index != 0) {
    kv::log("scene " + std::to_string(index) + " does not exist; only scene 0 can be loaded");
    return;
  }
  pendingLoad_ = index;
}

void Engine::loadNow() {
  pendingLoad_ = -1;
  sequences_.discardAll();
  tweens_.killAll();
  world_.destroyAllNow();
  for (FrameSystem* s : systems_) s->sceneUnloaded();
  clearInstanceReferences();
  ++sceneLoads_;
  world_.beginBuilding();
  if (builder_) {
    try {
      builder_();
    } catch (const std::exception& e) {
      kv::log(std::string("scene 0 could not be built: ") + e.what());
    }
  }
  world_.finishBuilding();
}

void Engine::deliverContact(const ContactEvent& e) {
  const kv::ObjectId a = e.a, b = e.b;
  auto deliver = [&](kv::ObjectId self, kv::ObjectId other) {
    ObjectRecord* r = world_.get(self);
    if (!r || !r->activeInHierarchy) return;
    for (std::size_t i = 0; i < r->behaviours.size(); ++i) {
      r = world_.get(self);
      if (!r || !r->activeInHierarchy || i >= r->behaviours.size()) return;
      if (!r->behaviours[i].created) continue;
      kv::Behaviour* beh = r->behaviours[i].behaviour.get();
      if (e.kind == ContactEvent::Kind::Solid) world_.guarded(*beh, "onSolidContact", [beh, other] { beh->onSolidContact(kv::Object(other)); });
      else world_.guarded(*beh, "onVolumeEntered", [beh, other] { beh->onVolumeEntered(kv::Object(other)); });
    }
  };
  deliver(a, b);
  deliver(b, a);
}

void Engine::frame(float dt) {
  if (hasQuit_) return;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  ++frameCount_;
  unscaledDelta_ = dt;
  delta_ = dt * timeScale_;
  now_ += delta_;
  unscaledNow_ += dt;
  world_.beginFrame(frameCount_);
  sequences_.beginFrame(frameCount_);
  tweens_.beginFrame(frameCount_);

  // 1. input and external events
  input_.beginFrame();
  for (FrameSystem* s : systems_) s->beforeFrame(unscaledDelta_);
  // 2. physics and contacts
  if (physics_) {
    contacts_.clear();
    physics_->step(delta_, contacts_);
    for (std::size_t i = 0; i < contacts_.size(); ++i) deliverContact(contacts_[i]);
  }
  // 3. onBegin, 4. onFrame
  world_.runPendingBegins();
  world_.runFrameHooks();
  // 5. sequences, 6. tweens
  sequences_.tick(delta_);
  tweens_.tick(delta_);
  // 7. animators, audio, camera rig
  tickAnimators(delta_);
  tickAudio(delta_);
  tickCameras(delta_);
  for (FrameSystem* s : systems_) s->afterFrame(delta_);
  // 8. destroys
  world_.flushDestroys(delta_);
  // 9. scene load
  if (pendingLoad_ >= 0) loadNow();
  if (quitRequested_ && !hasQuit_) quit();
}

void Engine::forEachLiveBehaviour(const std::function<void(kv::Behaviour&)>& fn) {
  world_.collectBehaviours(scratch_);
  const auto list = scratch_;
  for (auto [id, serial] : list) {
    ObjectRecord* r = world_.get(id);
    if (!r || !r->activeInHierarchy) continue;
    for (BehaviourSlot& s : r->behaviours)
      if (s.behaviour->serial() == serial && s.created) fn(*s.behaviour);
  }
}

void Engine::quit() {
  if (hasQuit_) return;
  forEachLiveBehaviour([this](kv::Behaviour& b) { world_.guarded(b, "onAppQuit", [&b] { b.onAppQuit(); }); });
  hasQuit_ = true;
  quitRequested_ = true;
}

void Engine::pause(bool paused) {
  forEachLiveBehaviour([this, paused](kv::Behaviour& b) { world_.guarded(b, "onAppPause", [&b, paused] { b.onAppPause(paused); }); });
}

MixerState* Engine::mixer(std::uint32_t id) { return id >= 1 && id <= mixers_.size() ? &mixers_[id - 1] : nullptr; }

std::uint32_t Engine::mixerId(std::string_view name) {
  for (std::size_t i = 0; i < mixers_.size(); ++i)
    if (mixers_[i].name == name) return static_cast<std::uint32_t>(i + 1);
  mixers_.push_back({std::string(name), {}});
  return static_cast<std::uint32_t>(mixers_.size());
}

// ---- animators: parameters drive the clip set's state ----
void Engine::tickAnimators(float dt) {
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::Animator)) {
    ObjectRecord* r = world_.get(id);
    if (!r || !r->activeInHierarchy) continue;
    auto* a = static_cast<AnimatorComponent*>(r->components[static_cast<std::size_t>(kv::ComponentKind::Animator)].get());
    if (!a || !a->enabled) continue;
    const float step = dt * a->speed;
    a->stateTime += step;
    a->clipTime += step;
    switch (a->clips) {
      case kv::ClipSet::Character: {
        auto trig = [a](const char* n) {
          auto it = a->params.find(n);
          if (it == a->params.end() || it->second.type != AnimatorParam::Type::Trigger || !it->second.flag) return false;
          it->second.flag = false;  // consumed by the transition
          return true;
        };
        auto win = a->params.find("Win");
        const bool winning = win != a->params.end() && win->second.flag;
        constexpr int kLocomotion = AnimatorComponent::kLocomotion, kDeath = AnimatorComponent::kDeath,
                      kWin = AnimatorComponent::kWin;
        if (trig("death")) { a->state = kDeath; a->stateTime = 0; }
        else if (a->state == kDeath && trig("Revive")) { a->state = kLocomotion; a->stateTime = 0; }
        else if (a->state != kDeath && winning && a->state != kWin) { a->state = kWin; a->stateTime = 0; }
        else if (a->state == kWin && !winning) { a->state = kLocomotion; a->stateTime = 0; }
        if (a->state == kLocomotion) stepFootfalls(id, *a, step);
        break;
      }
      case kv::ClipSet::Hazard: {
        if (!a->restCaptured) {
          a->restLocalPosition = r->localPosition;
          a->restCaptured = true;
        }
        const float phase = a->swingPeriod > 0 ? a->clipTime / a->swingPeriod : 0;
        r->localPosition = a->restLocalPosition + a->swingAxis * (a->swingAmplitude * std::sin(phase * 6.2831853f));
        world_.touchTransform(id);
        break;
      }
      default: break;
    }
  }
}

// The walk clip's footfalls call the character's animation event "Steps", as the walk
// animation of a character does at each foot that lands.
void Engine::stepFootfalls(kv::ObjectId id, AnimatorComponent& a, float step) {
  float blend = 0;
  if (auto it = a.params.find("Blend"); it != a.params.end()) blend = std::clamp(it->second.value, 0.0f, 1.0f);
  a.stepPhase += step * (6 + 5 * blend);
  const auto footfalls = static_cast<long long>(a.stepPhase / 3.14159265f);
  if (footfalls == a.footfalls) return;
  a.footfalls = footfalls;
  if (blend < 0.25f) return;  // standing: the feet shuffle without a sound
  ObjectRecord* r = world_.get(id);
  for (std::size_t i = 0; r && i < r->behaviours.size(); ++i) {
    kv::Behaviour* b = r->behaviours[i].behaviour.get();
    const kv::ClassInfo* cls = kv::findClass(b->className());
    if (cls && cls->operation("Steps") && r->behaviours[i].created) kv::callOperation(*b, "Steps", {}, "animator on " + r->name);
    r = world_.get(id);
  }
}

// ---- audio players on game time ----
void Engine::tickAudio(float dt) {
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::AudioPlayer)) {
    ObjectRecord* r = world_.get(id);
    if (!r) continue;
    auto* p = static_cast<AudioPlayerComponent*>(r->components[static_cast<std::size_t>(kv::ComponentKind::AudioPlayer)].get());
    if (!p) continue;
    if (!r->activeInHierarchy || !p->enabled) {  // a switched-off player falls silent
      p->playing = false;
      p->paused = false;
      p->oneShots.clear();
      continue;
    }
    if (p->paused) continue;
    if (p->playing) {
      p->time += dt;
      const float len = p->clip ? p->clip.length() : 0;
      if (len <= 0) p->playing = false;
      else if (p->time >= len) {
        if (p->loop) p->time = std::fmod(p->time, len);
        else p->playing = false;
      }
    }
    for (std::size_t i = 0; i < p->oneShots.size();) {
      p->oneShots[i].remaining -= dt;
      if (p->oneShots[i].remaining <= 0) {
        p->oneShots[i] = p->oneShots.back();
        p->oneShots.pop_back();
      } else {
        ++i;
      }
    }
  }
}

// ---- the camera rig: virtual cameras follow, the brain moves the main camera ----
void Engine::tickCameras(float dt) {
  kv::ObjectId best{};
  int bestPriority = 0;
  std::uint64_t bestSerial = 0;
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::VirtualCamera)) {
    ObjectRecord* r = world_.get(id);
    if (!r) continue;
    auto* v = world_.component<VirtualCameraComponent>(id, kv::ComponentKind::VirtualCamera);
    if (!v) continue;
    const bool active = r->activeInHierarchy && v->enabled;
    if (!active) {
      v->activatedSerial = 0;
      continue;
    }
    if (v->activatedSerial == 0) v->activatedSerial = ++activationSerial_;
    if (world_.alive(v->follow)) {
      const kv::Vec3 target = world_.worldPosition(v->follow);
      const kv::Vec3 pos = target + v->followOffset;
      world_.setWorldPosition(id, pos);
      world_.setWorldRotation(id, kv::Quat::lookRotation(target + kv::Vec3{0, 0.8f, 0} - pos));
    }
    if (!best.generation || v->priority > bestPriority || (v->priority == bestPriority && v->activatedSerial > bestSerial)) {
      best = id;
      bestPriority = v->priority;
      bestSerial = v->activatedSerial;
    }
  }
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::CameraBrain)) {
    ObjectRecord* r = world_.get(id);
    if (!r || !r->activeInHierarchy) continue;
    auto* brain = world_.component<CameraBrainComponent>(id, kv::ComponentKind::CameraBrain);
    if (!brain || !brain->enabled || !best.generation) continue;
    const kv::Vec3 targetPos = world_.worldPosition(best);
    const kv::Quat targetRot = world_.worldRotation(best);
    if (!(brain->live == best)) {
      const bool first = !brain->live.generation;
      brain->live = best;
      brain->blendFromPosition = world_.worldPosition(id);
      brain->blendFromRotation = world_.worldRotation(id);
      brain->blendTime = 0;
      brain->blendDuration = first ? 0 : brain->defaultBlend;
    }
    brain->blendTime += dt;
    const float u = brain->blendDuration > 0 ? std::min(1.0f, brain->blendTime / brain->blendDuration) : 1.0f;
    const float e = kv::evaluate(kv::Ease::InOutSine, u);
    world_.setWorldPosition(id, kv::lerp(brain->blendFromPosition, targetPos, e));
    world_.setWorldRotation(id, kv::slerp(brain->blendFromRotation, targetRot, e));
  }
}

}  // namespace engine
