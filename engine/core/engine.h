// The engine: owns the scene, the schedulers and the services, and runs frames.
//
// One frame, in this order (the only place it is defined):
//   1. input and external events (keys, joystick, ad-network callbacks in unscaled time)
//   2. physics step, then the contact hooks of what began touching
//   3. pending onBegin of behaviours that became ready
//   4. onFrame of every enabled behaviour, in scene order
//   5. timed sequences
//   6. tweens
//   7. animators, audio players, the camera rig
//   8. deferred destroys (and delayed ones that came due)
//   9. a requested scene load
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/animation_system.h"
#include "engine/core/audio_system.h"
#include "engine/core/camera_system.h"
#include "engine/core/input.h"
#include "engine/core/physics_backend.h"
#include "engine/core/sequences.h"
#include "engine/core/tweens.h"
#include "engine/core/world.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/prefs.h"

namespace engine {

struct MixerState {
  std::string name;
  std::unordered_map<std::string, float> params;  // exposed parameters
};

// A system that runs at a fixed point of the frame (ad client, desktop audio, ...).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void beforeFrame(float /*unscaledDt*/) {}   // step 1
  virtual void afterFrame(float /*scaledDt*/) {}      // end of step 7
  virtual void sceneUnloaded() {}
};

struct EngineServices {
  kv::PrefsStore* prefs = nullptr;
  kv::AppServices* app = nullptr;
  kv::AdClient* ads = nullptr;
};

class Engine {
 public:
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in charge on this thread: the one running a call (a frame, the launch, a
  // quit, a contact), else the one constructed last, until it goes. Handles in platform/
  // reach their scene through it, so two engines can live in one process.
  static Engine* current();
  static World* worldInCharge() { Engine* e = current(); return e ? &e->world_ : nullptr; }

  void setSceneBuilder(std::function<void()> builder) { builder_ = std::move(builder); }
  void setPhysics(PhysicsBackend* physics);
  PhysicsBackend* physics() const { return physics_; }
  void addSystem(FrameSystem* system) { systems_.push_back(system); }

  void launch();                 // the first load of scene 0
  void frame(float dt);          // one whole frame of dt real seconds
  void requestLoad(int index);   // takes effect at the end of the frame
  int sceneLoads() const { return sceneLoads_; }
  void quit();                   // onAppQuit to every live behaviour, once
  void pause(bool paused);       // onAppPause to every live behaviour
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  bool hasQuit() const { return hasQuit_; }

  // time
  float delta() const { return delta_; }
  float unscaledDelta() const { return unscaledDelta_; }
  double now() const { return now_; }
  double unscaledNow() const { return unscaledNow_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const { return frameCount_; }

  // contacts from outside the physics (the scenario runner's `solid` and `volume`)
  void deliverContact(const ContactEvent& e);

  World& world() { return world_; }
  Sequences& sequences() { return sequences_; }
  Tweens& tweens() { return tweens_; }
  Input& input() { return input_; }
  EngineServices& services() { return services_; }
  MixerState* mixer(std::uint32_t id);
  std::uint32_t mixerId(std::string_view name);   // created on first use

 private:
  void loadNow();
  // makes this engine the one in charge for the span of a call, then gives it back
  class InCharge {
   public:
    explicit InCharge(Engine& e);
    ~InCharge();
    InCharge(const InCharge&) = delete;
    InCharge& operator=(const InCharge&) = delete;
   private:
    Engine* previous_;
  };
  // what ends sequences and tweens early, from the world to the schedulers
  struct Lifetimes : LifetimeListener {
    explicit Lifetimes(Engine& e) : engine(e) {}
    void objectsDeactivated() override;
    void objectsDestroyed() override;
    Engine& engine;
  };
  void forEachLiveBehaviour(const std::function<void(kv::Behaviour&)>& fn);

  EngineServices services_;
  World world_;
  Sequences sequences_;
  Tweens tweens_;
  Lifetimes lifetimes_{*this};
  Input input_;
  AnimationSystem animation_{world_};
  AudioSystem audio_{world_};
  CameraSystem cameras_{world_};
  PhysicsBackend* physics_ = nullptr;
  std::vector<FrameSystem*> systems_;
  std::function<void()> builder_;
  std::vector<ContactEvent> contacts_;
  std::vector<std::pair<kv::ObjectId, std::uint32_t>> scratch_;
  std::vector<MixerState> mixers_;
  int sceneLoads_ = 0;
  int pendingLoad_ = -1;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
  float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
  double now_ = 0, unscaledNow_ = 0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace engine
