/*
 * Holds the game's objects as records in reusable slots, named by slot and generation, and links
 * them into trees under roots_. Creation, activation and copying lead to the behaviours' hooks in
 * a fixed order: onCreated once the object is active, onBegin from runPendingBegins(), then
 * onFrame from runFrameHooks(). While building_ is set no onCreated runs; finishBuilding() or the
 * end of instantiate() catches up. destroy() just queues an object, and flushDestroys() removes
 * it. Hooks, observers and deferred builders can change the world while it is being walked, so the
 * code looks records up again after calling out.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/app.h"

namespace kv {
// attach() and copySubtree() both bind through here, which gives each behaviour, clones included,
// its own owner and serial.
struct BehaviourAccess {
  static void bind(Behaviour& b, ObjectId owner, std::uint32_t serial) {
    b.owner_ = owner;
    b.serial_ = serial;
  }
};
}  // namespace kv

namespace engine {

// Scene 0 with every level built is some 42 000 objects (a start builds 1 500; a script may look
// into them all): room for all of them from the start, so building never moves the records (a
// move copies every one built so far).
World::World() { slots_.reserve(65536); }
World::~World() = default;

kv::ObjectId World::create(std::string name, kv::ObjectId parent) {
  buildDeferred(parent);  // a new child comes after the ones the parent was to have
  std::uint32_t slot;
  const bool reused = !free_.empty();
  if (reused) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();  // a new record is already untagged, with no children nor components
  }
  ObjectRecord& r = slots_[slot];
  // Ids held from the slot's former object stop matching. Zero is skipped because an id with
  // generation 0 stands for no object.
  r.generation = r.generation + 1;
  if (r.generation == 0) r.generation = 1;
  r.alive = true;
  r.pendingDestroy = false;
  r.movedMark = 0;
  r.name = std::move(name);
  r.activeSelf = true;
  r.deferred = false;
  // What a former object left in the slot is cleared here; the other fields are set for new and
  // reused slots alike.
  if (reused) {
    r.tag = "Untagged";
    r.children.clear();
    r.behaviours.clear();
    for (auto& c : r.components) c.reset();
  }
  r.localPosition = {};
  r.localRotation = {};
  r.localScale = {1, 1, 1};
  const kv::ObjectId id{slot, r.generation};
  ++liveCount_;
  // A parent that is missing or dead makes the new object a root, which is active at once.
  ObjectRecord* p = get(parent);
  if (p) {
    r.parent = parent;
    p->children.push_back(id);
    r.activeInHierarchy = p->activeInHierarchy;
  } else {
    r.parent = {};
    roots_.push_back(id);
    r.activeInHierarchy = true;
  }
  touchTransform(id);
  frameOrderDirty_ = true;
  return id;
}

// Moves the object to the end of its new parent's children, or of the roots when the parent is not
// alive. With keepWorld, world position and rotation are restored; localScale is left as it is, so
// the world scale may change.
void World::setParent(kv::ObjectId id, kv::ObjectId parent, bool keepWorld) {
  ObjectRecord* r = get(id);
  if (!r || id == parent) return;
  for (kv::ObjectId a = parent; alive(a); a = get(a)->parent)
    if (a == id) return;  // would make a cycle
  // Read before the links change, because afterwards the old parent no longer takes part in the
  // result.
  const kv::Vec3 wp = worldPosition(id);
  const kv::Quat wr = worldRotation(id);
  if (ObjectRecord* old = get(r->parent)) {
    std::erase(old->children, id);
  } else {
    std::erase(roots_, id);
  }
  ObjectRecord* p = get(parent);
  r = get(id);
  if (p) {
    r->parent = parent;
    p->children.push_back(id);
  } else {
    r->parent = {};
    roots_.push_back(id);
  }
  if (keepWorld) {
    setWorldPosition(id, wp);
    setWorldRotation(id, wr);
  }
  const bool parentActive = p ? p->activeInHierarchy : true;
  std::vector<kv::ObjectId> activated;
  bool deactivated = false;
  setActiveInHierarchyRecursive(id, parentActive, activated, deactivated);
  // The deactivation notice goes out before any onCreated, so hooks run after it has been dealt
  // with.
  if (deactivated && lifetime_) lifetime_->objectsDeactivated();
  runCreatedFor(activated);
  touchTransform(id);
  frameOrderDirty_ = true;
}

// Brings activeInHierarchy up to date from the top down and tells the observers of each change.
// Objects that came on are listed parents first, and the callers run onCreated in that order after
// the walk.
void World::setActiveInHierarchyRecursive(kv::ObjectId id, bool parentActive, std::vector<kv::ObjectId>& becameActive,
                                          bool& anyDeactivated) {
  ObjectRecord* r = get(id);
  if (!r) return;
  const bool now = parentActive && r->activeSelf;
  // The object must still be marked inactive here: children built now start inactive, so the walk
  // below sees them change and lists them. Built after the switch, they would start active and
  // miss onCreated.
  if (now && r->deferred) {
    buildDeferredNow(id);  // built while still off, so its children come on below with it
    r = get(id);
  }
  if (now != r->activeInHierarchy) {
    r->activeInHierarchy = now;
    if (now) becameActive.push_back(id);
    else anyDeactivated = true;
    for (ComponentObserver* o : observers_) o->activeChanged(id, now);
  } else if (!now) {
    return;  // an inactive subtree stays inactive
  }
  // children may be appended by observers; iterate by index over a stable copy count
  for (std::size_t i = 0; i < get(id)->children.size(); ++i) {
    // Both the record and its child list are fetched anew, since an observer or a builder may have
    // added objects.
    const kv::ObjectId c = get(id)->children[i];
    setActiveInHierarchyRecursive(c, now, becameActive, anyDeactivated);
  }
}

void World::setActive(kv::ObjectId id, bool active) {
  ObjectRecord* r = get(id);
  if (!r || r->activeSelf == active) return;
  r->activeSelf = active;
  const ObjectRecord* p = get(r->parent);
  const bool parentActive = p ? p->activeInHierarchy : true;
  // The list is shared by nested calls, each of which owns the part from `mark` on.
  std::vector<kv::ObjectId>& activated = scratchActivated_;
  const std::size_t mark = activated.size();
  bool deactivated = false;
  setActiveInHierarchyRecursive(id, parentActive, activated, deactivated);
  if (deactivated && lifetime_) lifetime_->objectsDeactivated();
  if (activated.size() > mark) {
    // This call's part is copied and cut off before the hooks run, because an onCreated may call
    // setActive() and use the list again.
    std::vector<kv::ObjectId> mine(activated.begin() + static_cast<std::ptrdiff_t>(mark), activated.end());
    activated.resize(mark);
    runCreatedFor(mine);
  }
}

void World::runCreatedFor(const std::vector<kv::ObjectId>& objects) {
  // Nothing is lost by returning: `created` stays false, and the walk that ends the building picks
  // these objects up.
  if (building_) return;
  for (kv::ObjectId id : objects) {
    for (std::size_t i = 0;; ++i) {
      ObjectRecord* r = get(id);
      // an earlier onCreated may have switched this object off again
      if (!r || !r->activeInHierarchy || i >= r->behaviours.size()) break;
      BehaviourSlot& s = r->behaviours[i];
      if (s.created) continue;
      // Set before the call, so that a hook which switches its own object off and on does not run
      // a second time.
      s.created = true;
      kv::Behaviour* b = s.behaviour.get();
      pendingBegins_.emplace_back(id, b->serial());
      guarded(*b, "onCreated", [b] { b->onCreated(); });
    }
  }
}

void World::finishBuilding() {
  // Must come first, or runCreatedFor() would return at once.
  building_ = false;
  std::vector<kv::ObjectId> order;
  // Collects the active objects, parents before children, before any hook runs, so that hooks
  // changing the tree cannot upset the walk.
  std::function<void(kv::ObjectId)> walk = [&](kv::ObjectId id) {
    const ObjectRecord* r = get(id);
    if (!r || !r->activeInHierarchy) return;
    order.push_back(id);
    for (kv::ObjectId c : r->children) walk(c);
  };
  const std::vector<kv::ObjectId> rootsNow = roots_;
  for (kv::ObjectId id : rootsNow) walk(id);
  runCreatedFor(order);
}

WorldTransform World::worldTransform(kv::ObjectId id) const {
  const ObjectRecord* r = get(id);
  if (!r) return {};
  // One walk down from the root: composing each level once keeps a deep object linear in its
  // depth, with the same operations in the same order as composing parent by parent.
  constexpr std::size_t kInline = 32;
  std::array<const ObjectRecord*, kInline> inlineChain;
  std::vector<const ObjectRecord*> deepChain;
  std::size_t depth = 0;
  for (const ObjectRecord* at = r; at; at = get(at->parent)) {
    // Up to 32 levels stay on the stack; the 33rd copies them to the heap list and continues
    // there.
    if (depth < kInline) {
      inlineChain[depth] = at;
    } else {
      if (deepChain.empty()) deepChain.assign(inlineChain.begin(), inlineChain.end());
      deepChain.push_back(at);
    }
    ++depth;
  }
  const ObjectRecord* const* chain = deepChain.empty() ? inlineChain.data() : deepChain.data();
  // The chain runs from the object up to its root. For three levels chain[2] is the root, and the
  // loop then composes chain[1] and chain[0]; a root alone skips the loop.
  const ObjectRecord* top = chain[depth - 1];
  WorldTransform t{top->localPosition, top->localRotation, top->localScale};
  for (std::size_t i = depth - 1; i-- > 0;) {
    const ObjectRecord* n = chain[i];
    t = t.then(n->localPosition, n->localRotation, n->localScale);
  }
  return t;
}

kv::Vec3 World::worldPosition(kv::ObjectId id) const { return worldTransform(id).position; }

kv::Quat World::worldRotation(kv::ObjectId id) const {
  const ObjectRecord* r = get(id);
  if (!r) return {};
  const ObjectRecord* p = get(r->parent);
  return p ? worldRotation(r->parent) * r->localRotation : r->localRotation;
}

// Multiplies scales axis by axis and leaves rotation out. A missing object gives 1 on each axis,
// which changes nothing in a product.
kv::Vec3 World::worldScale(kv::ObjectId id) const {
  const ObjectRecord* r = get(id);
  if (!r) return {1, 1, 1};
  const ObjectRecord* p = get(r->parent);
  if (!p) return r->localScale;
  const kv::Vec3 ps = worldScale(r->parent);
  return {ps.x * r->localScale.x, ps.y * r->localScale.y, ps.z * r->localScale.z};
}

void World::setWorldPosition(kv::ObjectId id, kv::Vec3 p) {
  ObjectRecord* r = get(id);
  if (!r) return;
  if (!alive(r->parent)) {
    r->localPosition = p;
  } else {
    // Undoes the parent's position, rotation and scale in turn: for an unrotated parent at x = 10
    // with scale 2, a world x of 14 gives 4 and then a local x of 2.
    const kv::Vec3 local = worldRotation(r->parent).conjugate().rotate(p - worldPosition(r->parent));
    const kv::Vec3 ps = worldScale(r->parent);
    // On an axis the parent scales to zero no local value has an effect, so 0 is stored instead of
    // dividing by zero.
    r->localPosition = {ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0, ps.z != 0 ? local.z / ps.z : 0};
  }
  touchTransform(id);
}

void World::setWorldRotation(kv::ObjectId id, kv::Quat q) {
  ObjectRecord* r = get(id);
  if (!r) return;
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up over repeated calls.
  r->localRotation = alive(r->parent) ? kv::normalized(worldRotation(r->parent).conjugate() * q) : kv::normalized(q);
  touchTransform(id);
}

Component* World::component(kv::ObjectId id, kv::ComponentKind kind) {
  ObjectRecord* r = get(id);
  return r ? r->components[static_cast<std::size_t>(kind)].get() : nullptr;
}

void World::addComponent(kv::ObjectId id, kv::ComponentKind kind) {
  ObjectRecord* r = get(id);
  if (!r) return;
  auto& slot = r->components[static_cast<std::size_t>(kind)];
  // An object has at most one component of a kind; adding it again changes nothing and tells no
  // observer.
  if (slot) return;
  slot = makeComponent(kind);
  byKind_[static_cast<std::size_t>(kind)].push_back(id);
  for (ComponentObserver* o : observers_) o->componentAdded(id, kind);
}

// The list may still hold ids of destroyed objects, and it includes inactive ones, so callers must
// check each id.
const std::vector<kv::ObjectId>& World::objectsWith(kv::ComponentKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  auto& list = byKind_[k];
  // Cleaning waits until more than 32 entries, and more than a quarter of the list, are dead. With
  // 40 dead, a list of 200 stays as it is (160 is not above 200), while one of 150 is cleaned.
  if (deadByKind_[k] > 32 && deadByKind_[k] * 4 > list.size()) {
    std::erase_if(list, [this](kv::ObjectId id) { return !alive(id); });
    deadByKind_[k] = 0;
  }
  return list;
}

// Searches the object itself and then its children depth first, inactive ones too. Deferred
// children are built on the way, so a search gives the same result whether or not they existed
// before.
kv::ObjectId World::findComponent(kv::ObjectId id, kv::ComponentKind kind) {
  const ObjectRecord* r = get(id);
  if (!r) return {};
  if (r->components[static_cast<std::size_t>(kind)]) return id;
  buildDeferred(id);
  for (std::size_t i = 0; i < get(id)->children.size(); ++i) {
    const kv::ObjectId found = findComponent(get(id)->children[i], kind);
    if (found.generation) return found;
  }
  return {};
}

// Puts off making the children of an inactive object until something needs them: its activation, a
// create() below it, a component search or a copy.
void World::deferChildren(kv::ObjectId id, std::function<void(kv::ObjectId)> build) {
  const ObjectRecord* r = get(id);
  if (!r || !build) return;
  if (r->activeInHierarchy) {
    build(id);  // nothing to wait for: made as any child is, hooks and all
    return;
  }
  buildDeferred(id);  // a second builder: the first one's children are made now, the new ones after
  deferred_.emplace_back(id, std::move(build));
  get(id)->deferred = true;
}

void World::buildDeferredNow(kv::ObjectId id) {
  const auto at = std::find_if(deferred_.begin(), deferred_.end(), [id](const auto& d) { return d.first == id; });
  get(id)->deferred = false;
  if (at == deferred_.end()) return;
  const std::function<void(kv::ObjectId)> build = std::move(at->second);
  // Removed before it runs: the builder's own create() calls come back through buildDeferred() for
  // this same object and must not find it again.
  deferred_.erase(at);
  // a builder that throws leaves the world as it found it: building only if it was
  struct Restore {
    bool& flag;
    bool was;
    ~Restore() { flag = was; }
  } restore{building_, building_};
  building_ = true;
  build(id);
}

void World::buildDeferredBelow(kv::ObjectId id) {
  if (deferred_.empty() || !alive(id)) return;
  buildDeferred(id);
  // By index, because a builder can add children, and those may have deferred children of their
  // own.
  for (std::size_t i = 0; i < get(id)->children.size(); ++i) buildDeferredBelow(get(id)->children[i]);
}

// The list holds plain pointers, so an observer must be removed before it dies, and not from
// inside a callback, since the callbacks run while the list is being iterated.
void World::removeObserver(ComponentObserver* o) { std::erase(observers_, o); }

kv::Behaviour* World::attach(kv::ObjectId id, std::unique_ptr<kv::Behaviour> b) {
  ObjectRecord* r = get(id);
  if (!r || !b) return nullptr;
  kv::BehaviourAccess::bind(*b, id, nextSerial_++);
  kv::Behaviour* raw = b.get();
  r->behaviours.push_back({std::move(b), false, false});
  frameOrderDirty_ = true;
  // On an active object onCreated runs before attach() returns; otherwise it waits for activation
  // or the end of building.
  if (!building_ && r->activeInHierarchy) runCreatedFor({id});
  return raw;
}

// The way to hold on to a behaviour across frames: id and serial give null once it is gone, where
// a raw pointer would dangle.
kv::Behaviour* World::resolve(kv::ObjectId id, std::uint32_t serial) {
  ObjectRecord* r = get(id);
  if (!r) return nullptr;
  for (BehaviourSlot& s : r->behaviours)
    if (s.behaviour->serial() == serial) return s.behaviour.get();
  return nullptr;
}

// Stops any exception at the hook and logs it, so one failing behaviour does not keep the others
// from running.
void World::guarded(kv::Behaviour& b, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    kv::log(std::string(b.className()) + "." + hook + " failed: " + e.what());
  } catch (...) {
    kv::log(std::string(b.className()) + "." + hook + " failed: unknown exception");
  }
}

// Inactive objects are listed as well; runFrameHooks() filters them, so switching objects on or
// off does not require a new list.
void World::collectFrom(kv::ObjectId id, std::vector<std::pair<kv::ObjectId, std::uint32_t>>& out) const {
  const ObjectRecord* r = get(id);
  if (!r) return;
  for (const BehaviourSlot& s : r->behaviours) out.emplace_back(id, s.behaviour->serial());
  for (kv::ObjectId c : r->children) collectFrom(c, out);
}

void World::collectBehaviours(std::vector<std::pair<kv::ObjectId, std::uint32_t>>& out) const {
  out.clear();
  for (kv::ObjectId id : roots_) collectFrom(id, out);
}

void World::runPendingBegins() {
  // Behaviours made ready by an onBegin (an object it activated) begin in the same pass.
  for (int pass = 0; pass < 8 && !pendingBegins_.empty(); ++pass) {
    pendingScratch_.clear();
    // Hooks add to pendingBegins_ during the loop, so the current batch is moved aside and read
    // from there.
    pendingScratch_.swap(pendingBegins_);
    bool ran = false;
    for (std::size_t i = 0; i < pendingScratch_.size(); ++i) {
      const auto [id, serial] = pendingScratch_[i];
      ObjectRecord* r = get(id);
      if (!r) continue;  // destroyed before its first frame
      BehaviourSlot* slot = nullptr;
      for (BehaviourSlot& s : r->behaviours)
        if (s.behaviour->serial() == serial) slot = &s;
      if (!slot || slot->begun) continue;
      if (!r->activeInHierarchy || !slot->behaviour->enabled()) {
        pendingBegins_.emplace_back(id, serial);  // waits until it is enabled and active
        continue;
      }
      // Set before the call, so a hook that throws counts as begun and is not tried again.
      slot->begun = true;
      ran = true;
      kv::Behaviour* b = slot->behaviour.get();
      guarded(*b, "onBegin", [b] { b->onBegin(); });
    }
    // Behaviours still waiting were queued again above; without this check they would be gone
    // through up to eight times for nothing.
    if (!ran) break;
  }
}

void World::runFrameHooks() {
  // The order is rebuilt only here, so objects made by an onFrame join at the next call.
  if (frameOrderDirty_) {
    collectBehaviours(frameList_);
    frameOrder_.clear();
    for (auto [id, serial] : frameList_) frameOrder_.push_back({id, serial, resolve(id, serial)});
    frameOrderDirty_ = false;
  }
  // Destroys wait for the end of the frame, so every behaviour of the list outlives this loop.
  const std::size_t n = frameOrder_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const FrameEntry e = frameOrder_[i];
    const ObjectRecord* r = get(e.id);
    if (!r || !r->activeInHierarchy || !e.behaviour || !e.behaviour->enabled()) continue;
    bool begun = false;
    for (const BehaviourSlot& s : r->behaviours)
      if (s.behaviour.get() == e.behaviour) {
        begun = s.begun;
        break;
      }
    // Keeps onBegin ahead of onFrame: a behaviour whose begin is still pending gets no frame.
    if (!begun) continue;
    kv::Behaviour* b = e.behaviour;
    try {
      b->onFrame();
    } catch (const std::exception& ex) {
      kv::log(std::string(b->className()) + ".onFrame failed: " + ex.what());
    } catch (...) {
      kv::log(std::string(b->className()) + ".onFrame failed: unknown exception");
    }
  }
}

// Visits in slot order, which says nothing about the hierarchy. Objects that `fn` creates in slots
// further on are visited too.
void World::forEachObject(const std::function<void(kv::ObjectId, ObjectRecord&)>& fn) {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    ObjectRecord& r = slots_[i];
    if (r.alive) fn({i, r.generation}, r);
  }
}

kv::ObjectId World::copySubtree(kv::ObjectId src, kv::ObjectId parent) {
  const ObjectRecord* s = get(src);
  if (!s) return {};
  // copy what we need before create() may move the slot storage
  std::string name = s->name;
  std::string tag = s->tag;
  const bool activeSelf = s->activeSelf;
  const kv::Vec3 lp = s->localPosition, ls = s->localScale;
  const kv::Quat lr = s->localRotation;
  // Taken before create() adds the copy: when an object is copied under itself, the copy would
  // otherwise be among the children to copy.
  std::vector<kv::ObjectId> children = s->children;
  const kv::ObjectId id = create(std::move(name), parent);
  {
    ObjectRecord* d = get(id);
    const ObjectRecord* s2 = get(src);
    d->tag = std::move(tag);
    d->activeSelf = activeSelf;
    const ObjectRecord* p = get(parent);
    // create() assumed an active object; this corrects it before the children are made, since they
    // take over the value.
    d->activeInHierarchy = activeSelf && (p ? p->activeInHierarchy : true);
    d->localPosition = lp;
    d->localRotation = lr;
    d->localScale = ls;
    for (std::size_t k = 0; k < s2->components.size(); ++k)
      if (s2->components[k]) {
        d->components[k] = s2->components[k]->clone();
        d->components[k]->forgetBackend();
      }
    for (const BehaviourSlot& b : s2->behaviours) {
      auto copy = b.behaviour->clone();
      kv::BehaviourAccess::bind(*copy, id, nextSerial_++);
      // Both flags start false, so the copy goes through onCreated and onBegin itself, whatever
      // its source has been through.
      d->behaviours.push_back({std::move(copy), false, false});
    }
  }
  // The object is entered in the lists for all its kinds before the first observer hears of it.
  for (std::size_t k = 0; k < static_cast<std::size_t>(kv::ComponentKind::Count); ++k)
    if (get(id)->components[k]) byKind_[k].push_back(id);
  for (std::size_t k = 0; k < static_cast<std::size_t>(kv::ComponentKind::Count); ++k)
    if (get(id)->components[k])
      for (ComponentObserver* o : observers_) o->componentAdded(id, static_cast<kv::ComponentKind>(k));
  for (kv::ObjectId c : children) copySubtree(c, id);
  return id;
}

kv::ObjectId World::instantiate(kv::ObjectId templ, kv::Vec3 position, kv::Quat rotation, kv::ObjectId parent) {
  if (!alive(templ)) return {};
  buildDeferredBelow(templ);  // a copy has everything its template was to have
  // Kept because instantiate() may be called during a build; then the hooks stay with the outer
  // build.
  const bool wasBuilding = building_;
  building_ = true;  // no hooks until the whole copy exists
  const kv::ObjectId id = copySubtree(templ, parent);
  building_ = wasBuilding;
  // Placed before the hooks run, so onCreated sees the final position and rotation.
  setWorldPosition(id, position);
  setWorldRotation(id, rotation);
  if (!building_ && get(id)->activeInHierarchy) {
    std::vector<kv::ObjectId> order;
    std::function<void(kv::ObjectId)> walk = [&](kv::ObjectId o) {
      const ObjectRecord* r = get(o);
      if (!r || !r->activeInHierarchy) return;
      order.push_back(o);
      for (kv::ObjectId c : r->children) walk(c);
    };
    walk(id);
    runCreatedFor(order);
  }
  return id;
}

// The object stays alive and usable until flushDestroys(). With a delay it is queued here again
// once the time is up; a second immediate request is dropped.
void World::destroy(kv::ObjectId id, double delaySeconds) {
  ObjectRecord* r = get(id);
  if (!r) return;
  if (delaySeconds > 0) {
    delayed_.push_back({id, delaySeconds, frame_});
    return;
  }
  if (r->pendingDestroy) return;
  r->pendingDestroy = true;
  pendingDestroy_.push_back(id);
}

// Removes children before their parent. They are not detached one by one, since the parent's whole
// list is dropped, which avoids a search for each child.
void World::destroyNow(kv::ObjectId id, bool detach) {
  ObjectRecord* r = get(id);
  if (!r) return;
  const std::vector<kv::ObjectId> children = r->children;
  for (kv::ObjectId c : children) destroyNow(c, false);  // the whole list goes below
  r = get(id);
  for (std::size_t k = 0; k < r->components.size(); ++k) {
    if (!r->components[k]) continue;
    ++deadByKind_[k];
    // Observers receive the component while it still exists; it is freed further down.
    for (ComponentObserver* o : observers_) o->componentRemoved(id, static_cast<kv::ComponentKind>(k), *r->components[k]);
    r = get(id);
  }
  if (detach) {
    if (ObjectRecord* p = get(r->parent)) std::erase(p->children, id);
    else std::erase(roots_, id);
  }
  r = get(id);
  // A builder whose children were never needed goes with its object.
  if (r->deferred) std::erase_if(deferred_, [id](const auto& d) { return d.first == id; });
  r->deferred = false;
  r->alive = false;
  frameOrderDirty_ = true;
  // The slot is reused by whatever is created next, in another order at every load: a slot
  // that kept a big parent's child list would keep it for a leaf, and every load would grow
  // new lists for the new parents; names keep their buffers the same way. Give the memory back
  // with the object.
  std::vector<BehaviourSlot>().swap(r->behaviours);
  for (auto& c : r->components) c.reset();
  std::vector<kv::ObjectId>().swap(r->children);
  std::string().swap(r->name);  // a short name moved in later would keep a long name's buffer
  std::string().swap(r->tag);
  free_.push_back(id.slot);
  --liveCount_;
  ++transformSerial_;
}

void World::flushDestroys(float scaledDt) {
  for (std::size_t i = 0; i < delayed_.size();) {
    // A delay begins to run in the frame after the request: 0.1 s with steps of 0.04 is over at
    // the third one.
    if (delayed_[i].since >= frame_) {
      ++i;
      continue;
    }
    delayed_[i].remaining -= scaledDt;
    if (delayed_[i].remaining <= 1e-7) {
      destroy(delayed_[i].id, 0);
      // The last entry fills the gap, and `i` stays put so that this entry gets its turn too.
      delayed_[i] = delayed_.back();
      delayed_.pop_back();
    } else {
      ++i;
    }
  }
  if (pendingDestroy_.empty()) return;
  // destroying may not create work for this list; take it whole
  std::vector<kv::ObjectId> batch;
  batch.swap(pendingDestroy_);
  for (kv::ObjectId id : batch) destroyNow(id);
  // Sent once for the batch, after its objects are gone.
  if (lifetime_) lifetime_->objectsDestroyed();
  batch.clear();
  // Skipped when an observer queued a destroy meanwhile, since the swap would lose it; that one
  // waits for the next flush.
  if (pendingDestroy_.empty()) pendingDestroy_.swap(batch);  // keep the capacity
}

// True the first time a caller misses this name under this parent, for example with the key
// "12/3/Door/find" for slot 12, generation 3. The set grows until destroyAllNow() clears it.
bool World::firstMiss(kv::ObjectId parent, std::string_view name, std::string_view caller) {
  std::string key = std::to_string(parent.slot) + "/" + std::to_string(parent.generation) + "/";
  key.append(name).append("/").append(caller);
  return missesSeen_.insert(std::move(key)).second;
}

// Empties the world but keeps the slots and their generations, so ids from before do not match
// objects made later. Queued destroys, begins and builders are dropped without running.
void World::destroyAllNow() {
  const std::vector<kv::ObjectId> rootsNow = roots_;
  for (kv::ObjectId id : rootsNow) destroyNow(id, false);
  roots_.clear();
  for (auto& list : byKind_) list.clear();
  deadByKind_.fill(0);
  delayed_.clear();
  pendingDestroy_.clear();
  pendingBegins_.clear();
  missesSeen_.clear();
  deferred_.clear();
  frameOrderDirty_ = true;
}

}  // namespace engine
