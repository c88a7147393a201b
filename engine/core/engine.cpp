/*
 * Drives the scene: a load tears down the old world and runs the builder, and a frame passes one
 * time step through input, physics, behaviour hooks, sequences, tweens and the presentation
 * systems. Work that would disturb a running frame, such as a requested scene load or quit, is
 * recorded as a flag and carried out once the steps are done. Calls that run behaviour code first
 * put this engine in a thread-local slot, through which the handles in platform/ find their world.
 * Hooks may destroy or deactivate objects, so loops over behaviours look the record up again by
 * id.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/registry_store.h"
#include "platform/tween.h"

namespace engine {

namespace {
thread_local Engine* tInCharge = nullptr;
}

Engine* Engine::current() { return tInCharge; }

Engine::InCharge::InCharge(Engine& e) : previous_(tInCharge) { tInCharge = &e; }
Engine::InCharge::~InCharge() { tInCharge = previous_; }

void Engine::Lifetimes::objectsDeactivated() { engine.sequences_.stopWhereOwnerInactive(); }
void Engine::Lifetimes::objectsDestroyed() {
  engine.sequences_.stopWhereOwnerInactive();
  engine.tweens_.killDead();
}

Engine::Engine(EngineServices services) : services_(services), sequences_(world_), tweens_(world_) {
  tInCharge = this;
  world_.setLifetimeListener(&lifetimes_);
  contacts_.reserve(64);
  scratch_.reserve(1024);
}

Engine::~Engine() {
  {
    InCharge in(*this);  // the last behaviours and sequences go with this engine's scene
    sequences_.discardAll();
    tweens_.killAll();
    world_.destroyAllNow();
  }
  // The inner block has already put back the engine that was in charge before. If that was this
  // one, the slot is emptied, so that current() gives null instead of a destroyed engine.
  if (tInCharge == this) tInCharge = nullptr;
}

void Engine::setPhysics(PhysicsBackend* physics) {
  if (physics_) world_.removeObserver(physics_);
  physics_ = physics;
  if (physics_) world_.addObserver(physics_);
}

void Engine::launch() {
  InCharge in(*this);
  loadNow();
}

void Engine::requestLoad(int index) {
  if (index != 0) {
    kv::log("scene " + std::to_string(index) + " does not exist; only scene 0 can be loaded");
    return;
  }
  pendingLoad_ = index;
}

void Engine::loadNow() {
  // Cleared first, so a load requested by the builder stays pending and runs at the end of the
  // next frame.
  pendingLoad_ = -1;
  sequences_.discardAll();
  tweens_.killAll();
  world_.destroyAllNow();
  for (FrameSystem* s : systems_) s->sceneUnloaded();
  clearInstanceReferences();
  ++sceneLoads_;
  world_.beginBuilding();
  if (builder_) {
    // A std::exception from the builder is logged and the load goes on, so finishBuilding() still
    // closes what beginBuilding() opened.
    try {
      builder_();
    } catch (const std::exception& e) {
      kv::log(std::string("scene 0 could not be built: ") + e.what());
    }
  }
  world_.finishBuilding();
}

void Engine::deliverContact(const ContactEvent& e) {
  InCharge in(*this);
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
  InCharge in(*this);
  // A NaN, infinite or negative step counts as 0: the frame still runs, but time stands still.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  ++frameCount_;
  unscaledDelta_ = dt;
  // With dt 0.02 and a time scale of 0.5, delta_ is 0.01: now_ gains 0.01 and unscaledNow_ 0.02.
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
  animation_.tick(delta_);
  audio_.tick(delta_);
  cameras_.tick(delta_);
  for (FrameSystem* s : systems_) s->afterFrame(delta_);
  // 8. destroys
  world_.flushDestroys(delta_);
  // 9. scene load
  if (pendingLoad_ >= 0) loadNow();
  if (quitRequested_ && !hasQuit_) quit();
}

void Engine::forEachLiveBehaviour(const std::function<void(kv::Behaviour&)>& fn) {
  world_.collectBehaviours(scratch_);
  // A copy, since fn runs behaviour code that could come back here and refill scratch_.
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
  InCharge in(*this);
  forEachLiveBehaviour([this](kv::Behaviour& b) { world_.guarded(b, "onAppQuit", [&b] { b.onAppQuit(); }); });
  hasQuit_ = true;
  quitRequested_ = true;
}

void Engine::pause(bool paused) {
  InCharge in(*this);
  forEachLiveBehaviour([this, paused](kv::Behaviour& b) { world_.guarded(b, "onAppPause", [&b, paused] { b.onAppPause(paused); }); });
}

// Ids are positions plus one: id 1 is mixers_[0], and 0 or an id past the end gives null.
MixerState* Engine::mixer(std::uint32_t id) { return id >= 1 && id <= mixers_.size() ? &mixers_[id - 1] : nullptr; }

std::uint32_t Engine::mixerId(std::string_view name) {
  for (std::size_t i = 0; i < mixers_.size(); ++i)
    if (mixers_[i].name == name) return static_cast<std::uint32_t>(i + 1);
  // Growing the vector can move its elements, so a pointer from mixer() must not be kept across
  // this call.
  mixers_.push_back({std::string(name), {}});
  return static_cast<std::uint32_t>(mixers_.size());
}

}  // namespace engine
