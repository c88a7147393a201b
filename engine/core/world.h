// The scene: object slots with generations, their components and behaviours, activation
// and the behaviour life cycle. One World lives in each Engine; platform/ handles reach it
// through the engine in charge (Engine::current()).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/components.h"
#include "platform/behaviour.h"
#include "platform/scene.h"

namespace engine {

struct BehaviourSlot {
  std::unique_ptr<kv::Behaviour> behaviour;
  bool created = false;  // onCreated has run
  bool begun = false;    // onBegin has run
};

struct ObjectRecord {
  // Every member has its initial value below. A constructor of its own keeps a new slot from
  // being zeroed whole first (what value-initialising an implicit one does): scene 0 with every
  // level built makes 42 000 of them, and in the browser that zeroing cost more than the rest of
  // creating them.
  ObjectRecord() {}
  std::uint32_t generation = 0;
  bool alive = false;
  bool pendingDestroy = false;
  std::string name;
  std::string tag = "Untagged";
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool deferred = false;        // its children are still to be built (World::deferChildren)
  std::uint64_t movedMark = 0;  // the move epoch in which it last went on the moved list
  kv::ObjectId parent{};
  std::vector<kv::ObjectId> children;
  kv::Vec3 localPosition{};
  kv::Quat localRotation{};
  kv::Vec3 localScale{1, 1, 1};
  std::array<std::unique_ptr<Component>, static_cast<std::size_t>(kv::ComponentKind::Count)> components;
  std::vector<BehaviourSlot> behaviours;
};

// Systems that mirror components elsewhere (physics, audio, renderer) hear about them here.
class ComponentObserver {
 public:
  virtual ~ComponentObserver() = default;
  virtual void componentAdded(kv::ObjectId, kv::ComponentKind) {}
  virtual void componentRemoved(kv::ObjectId, kv::ComponentKind, Component&) {}
  virtual void activeChanged(kv::ObjectId, bool /*activeInHierarchy*/) {}
};

// Hears what ends sequences and tweens before their time: objects that went inactive, and
// objects destroyed. The Engine wires it to its schedulers.
class LifetimeListener {
 public:
  virtual ~LifetimeListener() = default;
  virtual void objectsDeactivated() {}
  virtual void objectsDestroyed() {}
};

// An object's place in the world: its position, rotation and scale composed down from its root.
struct WorldTransform {
  kv::Vec3 position{};
  kv::Quat rotation{};
  kv::Vec3 scale{1, 1, 1};

  // A child's world transform from its parent's and its own local one: the one step every
  // composition down the tree takes, so any way of reaching a transform gives the same floats.
  WorldTransform then(kv::Vec3 localPosition, kv::Quat localRotation, kv::Vec3 localScale) const {
    const kv::Vec3 scaled{localPosition.x * scale.x, localPosition.y * scale.y, localPosition.z * scale.z};
    return {position + rotation.rotate(scaled),
            rotation * localRotation,
            {scale.x * localScale.x, scale.y * localScale.y, scale.z * localScale.z}};
  }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void setLifetimeListener(LifetimeListener* listener) { lifetime_ = listener; }

  // objects
  kv::ObjectId create(std::string name, kv::ObjectId parent);
  ObjectRecord* get(kv::ObjectId id) {  // null when dead
    if (id.generation == 0 || id.slot >= slots_.size()) return nullptr;
    ObjectRecord& r = slots_[id.slot];
    return (r.alive && r.generation == id.generation) ? &r : nullptr;
  }
  const ObjectRecord* get(kv::ObjectId id) const { return const_cast<World*>(this)->get(id); }
  bool alive(kv::ObjectId id) const { return get(id) != nullptr; }
  const std::vector<kv::ObjectId>& roots() const { return roots_; }
  void setParent(kv::ObjectId id, kv::ObjectId parent, bool keepWorld);
  void setActive(kv::ObjectId id, bool active);
  kv::ObjectId instantiate(kv::ObjectId templ, kv::Vec3 position, kv::Quat rotation, kv::ObjectId parent);

  // Children built the first time they are needed. Until then the object has none; they are
  // built, in the order `build` makes them, before anything sees below the object: when it
  // comes on in the hierarchy (before its switching on reaches them, so they come on with it,
  // in scene order), when an object is made under it, when it is copied, when a search below
  // an ancestor reaches it, and through buildDeferred for a look at its children. The world
  // is building while `build` runs, so no hook runs from it. An object already on in the
  // hierarchy is built at once. Destroying the object drops `build` unrun.
  void deferChildren(kv::ObjectId id, std::function<void(kv::ObjectId)> build);
  void buildDeferred(kv::ObjectId id) {
    if (ObjectRecord* r = get(id); r && r->deferred) buildDeferredNow(id);
  }
  void buildDeferredBelow(kv::ObjectId id);  // the object and everything under it
  // The record of an object about to be looked into: its children built first, if they were
  // still to be. Null when dead.
  ObjectRecord* withChildren(kv::ObjectId id) {
    buildDeferred(id);
    return get(id);
  }
  std::size_t deferredCount() const { return deferred_.size(); }
  void destroy(kv::ObjectId id, double delaySeconds);
  void destroyAllNow();  // scene unload: every object, no hooks

  // transforms
  WorldTransform worldTransform(kv::ObjectId id) const;  // a dead object: the identity
  kv::Vec3 worldPosition(kv::ObjectId id) const;
  kv::Quat worldRotation(kv::ObjectId id) const;
  kv::Vec3 worldScale(kv::ObjectId id) const;
  void setWorldPosition(kv::ObjectId id, kv::Vec3 p);
  void setWorldRotation(kv::ObjectId id, kv::Quat q);
  std::uint64_t transformSerial() const { return transformSerial_; }
  // An object's own transform changed (its subtree moved with it); systems that mirror
  // positions (physics) take the list once per frame.
  void touchTransform(kv::ObjectId id) {
    ++transformSerial_;
    if (ObjectRecord* r = get(id); r && r->movedMark != moveEpoch_) {
      r->movedMark = moveEpoch_;
      moved_.push_back(id);
    }
  }
  void takeMoved(std::vector<kv::ObjectId>& out) {
    out.clear();
    out.swap(moved_);
    ++moveEpoch_;
  }

  // components
  Component* component(kv::ObjectId id, kv::ComponentKind kind);
  template <class T>
  T* component(kv::ObjectId id, kv::ComponentKind kind) {
    return static_cast<T*>(component(id, kind));
  }
  void addComponent(kv::ObjectId id, kv::ComponentKind kind);
  kv::ObjectId findComponent(kv::ObjectId id, kv::ComponentKind kind);  // self, then below
  // every live object carrying a kind of component, in creation order (may hold a few
  // recently destroyed ids between compactions: check with get())
  const std::vector<kv::ObjectId>& objectsWith(kv::ComponentKind kind);
  void addObserver(ComponentObserver* o) { observers_.push_back(o); }
  void removeObserver(ComponentObserver* o);

  // behaviours
  kv::Behaviour* attach(kv::ObjectId id, std::unique_ptr<kv::Behaviour> b);
  kv::Behaviour* resolve(kv::ObjectId id, std::uint32_t serial);
  // While building a scene no onCreated runs; finishBuilding runs them for the active objects.
  void beginBuilding() { building_ = true; }
  void finishBuilding();
  bool building() const { return building_; }

  // frame steps (the Engine calls these in its documented order)
  // A delay asked for within a frame counts from the next one, as a sequence's wait does: the
  // frame's time has already passed when its hooks run.
  void beginFrame(std::uint64_t frame) { frame_ = frame; }
  void runPendingBegins();
  void runFrameHooks();
  void flushDestroys(float scaledDt);
  // every live behaviour in scene order (parent first, children in order)
  void collectBehaviours(std::vector<std::pair<kv::ObjectId, std::uint32_t>>& out) const;
  void forEachObject(const std::function<void(kv::ObjectId, ObjectRecord&)>& fn);

  // calls a hook, catching what it throws: logged with the class and the hook
  void guarded(kv::Behaviour& b, const char* hook, const std::function<void()>& fn);

  std::size_t liveObjectCount() const { return liveCount_; }
  std::size_t slotCount() const { return slots_.size(); }  // every slot ever used, live or free

  // true the first time this lookup of a child by name fails (until the next scene load)
  bool firstMiss(kv::ObjectId parent, std::string_view name, std::string_view caller);

 private:
  void setActiveInHierarchyRecursive(kv::ObjectId id, bool parentActive, std::vector<kv::ObjectId>& becameActive,
                                     bool& anyDeactivated);
  void runCreatedFor(const std::vector<kv::ObjectId>& objects);
  void buildDeferredNow(kv::ObjectId id);
  void destroyNow(kv::ObjectId id, bool detach = true);
  void collectFrom(kv::ObjectId id, std::vector<std::pair<kv::ObjectId, std::uint32_t>>& out) const;
  kv::ObjectId copySubtree(kv::ObjectId src, kv::ObjectId parent);

  LifetimeListener* lifetime_ = nullptr;
  std::vector<ObjectRecord> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<kv::ObjectId> roots_;
  struct Delayed {
    kv::ObjectId id;
    double remaining;
    std::uint64_t since;
  };
  std::vector<Delayed> delayed_;
  std::vector<kv::ObjectId> pendingDestroy_;
  std::vector<ComponentObserver*> observers_;
  std::array<std::vector<kv::ObjectId>, static_cast<std::size_t>(kv::ComponentKind::Count)> byKind_;
  std::array<std::size_t, static_cast<std::size_t>(kv::ComponentKind::Count)> deadByKind_{};
  std::vector<std::pair<kv::ObjectId, std::uint32_t>> frameList_;
  // onFrame runs over this list in scene order; rebuilt after the tree or its behaviours change
  struct FrameEntry {
    kv::ObjectId id;
    std::uint32_t serial;
    kv::Behaviour* behaviour;
  };
  std::vector<FrameEntry> frameOrder_;
  bool frameOrderDirty_ = true;
  // behaviours created and not yet begun, in creation order
  std::vector<std::pair<kv::ObjectId, std::uint32_t>> pendingBegins_;
  std::vector<std::pair<kv::ObjectId, std::uint32_t>> pendingScratch_;
  std::vector<kv::ObjectId> scratchActivated_;
  std::uint64_t frame_ = 0;
  std::uint32_t nextSerial_ = 1;
  std::uint64_t transformSerial_ = 0;
  std::vector<kv::ObjectId> moved_;
  std::uint64_t moveEpoch_ = 1;
  std::size_t liveCount_ = 0;
  bool building_ = false;
  std::unordered_set<std::string> missesSeen_;
  // the builders of objects whose children are still to be built (a few: one a level)
  std::vector<std::pair<kv::ObjectId, std::function<void(kv::ObjectId)>>> deferred_;
};

}  // namespace engine
