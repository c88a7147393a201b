// platform/scene.h, platform/behaviour.h, platform/time.h, platform/input.h and the
// service accessors, on the current Engine.
#include <string>

#include "engine/core/engine.h"
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {
engine::World* world() { return engine::Engine::worldInCharge(); }
// Looks the record up afresh on each call, so a handle stores only an id. Null means that no
// engine is in charge or the world has no record for the id; getters then return a default and
// setters do nothing.
engine::ObjectRecord* rec(kv::ObjectId id) { return world() ? world()->get(id) : nullptr; }
// name() and tag() return references, so their fallback must outlive the call; a temporary string
// would dangle.
const std::string kEmpty;
// The child accessors use this lookup instead of rec(), because deferChildren() can leave an
// object's children to a callback that builds them later.
engine::ObjectRecord* withChildren(kv::ObjectId id) { return world() ? world()->withChildren(id) : nullptr; }
}  // namespace

namespace kv {

bool Object::alive() const { return rec(id_) != nullptr; }
const std::string& Object::name() const {
  auto* r = rec(id_);
  return r ? r->name : kEmpty;
}
void Object::setName(std::string name) const {
  if (auto* r = rec(id_)) r->name = std::move(name);
}
const std::string& Object::tag() const {
  auto* r = rec(id_);
  return r ? r->tag : kEmpty;
}
void Object::setTag(std::string tag) const {
  if (auto* r = rec(id_)) r->tag = std::move(tag);
}
bool Object::compareTag(std::string_view tag) const {
  auto* r = rec(id_);
  return r && r->tag == tag;
}
bool Object::activeSelf() const {
  auto* r = rec(id_);
  return r && r->activeSelf;
}
bool Object::activeInHierarchy() const {
  auto* r = rec(id_);
  return r && r->activeInHierarchy;
}
void Object::setActive(bool active) const {
  if (rec(id_)) world()->setActive(id_, active);
}
// The parent's record is checked too, so an id whose object is gone reads as no parent. root()
// relies on this to end its climb.
Object Object::parent() const {
  auto* r = rec(id_);
  return r && rec(r->parent) ? Object(r->parent) : Object();
}
void Object::setParent(Object parent, bool keepWorld) const {
  if (rec(id_)) world()->setParent(id_, parent.id_, keepWorld);
}
int Object::childCount() const {
  auto* r = withChildren(id_);
  return r ? static_cast<int>(r->children.size()) : 0;
}
// With three children, 0 to 2 are valid; -1 and 3 give an empty Object.
Object Object::child(int index) const {
  auto* r = withChildren(id_);
  if (!r || index < 0 || index >= static_cast<int>(r->children.size())) return {};
  return Object(r->children[static_cast<std::size_t>(index)]);
}
// Searches direct children only and returns the first exact match. A miss gives an empty Object
// and is logged only when firstMiss() returns true for this object, name and caller.
Object Object::childNamed(std::string_view name, const char* callerFile, int callerLine) const {
  auto* r = withChildren(id_);
  if (!r) return {};
  for (ObjectId c : r->children)
    if (auto* cr = rec(c); cr && cr->name == name) return Object(c);
  // the caller as "folder/file.cpp:line": the build's own path prefix says nothing
  std::string_view file = callerFile ? callerFile : "";
  // Keeps the last folder and the file name: "/work/game/ui/menu.cpp" becomes "ui/menu.cpp", while
  // "ui/menu.cpp" has no earlier slash and stays whole. The test for last > 0 keeps last - 1 from
  // wrapping around.
  if (const auto last = file.rfind('/'); last != std::string_view::npos && last > 0)
    if (const auto before = file.rfind('/', last - 1); before != std::string_view::npos) file.remove_prefix(before + 1);
  const std::string caller = std::string(file) + ":" + std::to_string(callerLine);
  if (world()->firstMiss(id_, name, caller)) kv::log(caller + ": no child \"" + std::string(name) + "\" under " + r->name);
  return {};
}
// An object with no living parent is its own root, and so is a handle whose object is gone.
Object Object::root() const {
  Object o = *this;
  while (o.parent()) o = o.parent();
  return o;
}
Vec3 Object::position() const { return world() ? world()->worldPosition(id_) : Vec3{}; }
void Object::setPosition(Vec3 p) const {
  if (rec(id_)) world()->setWorldPosition(id_, p);
}
Quat Object::rotation() const { return world() ? world()->worldRotation(id_) : Quat{}; }
void Object::setRotation(Quat q) const {
  if (rec(id_)) world()->setWorldRotation(id_, q);
}
Vec3 Object::localPosition() const {
  auto* r = rec(id_);
  return r ? r->localPosition : Vec3{};
}
// Writes the record directly, so the world has to be told through touchTransform(). The other
// local setters and rotate() do the same, while setPosition() and setRotation() leave the whole
// change to the world.
void Object::setLocalPosition(Vec3 p) const {
  if (auto* r = rec(id_)) {
    r->localPosition = p;
    world()->touchTransform(id_);
  }
}
Quat Object::localRotation() const {
  auto* r = rec(id_);
  return r ? r->localRotation : Quat{};
}
void Object::setLocalRotation(Quat q) const {
  if (auto* r = rec(id_)) {
    r->localRotation = normalized(q);
    world()->touchTransform(id_);
  }
}
Vec3 Object::localScale() const {
  auto* r = rec(id_);
  // The fallback is a scale of 1, not 0, so code that multiplies or divides by it still works.
  return r ? r->localScale : Vec3{1, 1, 1};
}
void Object::setLocalScale(Vec3 s) const {
  if (auto* r = rec(id_)) {
    r->localScale = s;
    world()->touchTransform(id_);
  }
}
void Object::rotate(Vec3 localAxis, float degrees) const {
  if (auto* r = rec(id_)) {
    // The turn is multiplied on the right, which makes it a turn about the object's own axis.
    // Normalizing each time keeps rounding errors from building up over many small turns.
    r->localRotation = normalized(r->localRotation * Quat::angleAxis(degrees, localAxis));
    world()->touchTransform(id_);
  }
}
bool Object::hasComponent(ComponentKind kind) const { return world() && world()->component(id_, kind) != nullptr; }
Object Object::findComponent(ComponentKind kind) const {
  if (!world()) return {};
  const ObjectId found = world()->findComponent(id_, kind);
  // An id of generation 0 stands for nothing found; instantiate() reads its result the same way.
  return found.generation ? Object(found) : Object();
}
void Object::addComponent(ComponentKind kind) const {
  if (rec(id_)) world()->addComponent(id_, kind);
}
int Object::behaviourCount() const {
  auto* r = rec(id_);
  return r ? static_cast<int>(r->behaviours.size()) : 0;
}
// The slot keeps ownership of the behaviour, so the caller must not delete the pointer.
Behaviour* Object::behaviourAt(int index) const {
  auto* r = rec(id_);
  if (!r || index < 0 || index >= static_cast<int>(r->behaviours.size())) return nullptr;
  return r->behaviours[static_cast<std::size_t>(index)].behaviour.get();
}
Behaviour* Object::behaviourNamed(std::string_view className) const {
  auto* r = rec(id_);
  if (!r) return nullptr;
  for (const auto& slot : r->behaviours)
    if (slot.behaviour->className() == className) return slot.behaviour.get();
  return nullptr;
}
// Takes ownership of created at once, whatever the outcome. After a null result because the object
// is gone, the caller's pointer is already freed and must not be used.
Behaviour* Object::attach(Behaviour* created) const {
  std::unique_ptr<Behaviour> owned(created);
  if (!rec(id_)) return nullptr;  // `owned` frees it
  return world()->attach(id_, std::move(owned));
}

void deferChildren(Object object, std::function<void(Object)> build) {
  if (!world() || !build) return;
  world()->deferChildren(object.id(), [build = std::move(build)](ObjectId id) { build(Object(id)); });
}

Object createObject(std::string name, Object parent) {
  if (!world()) return {};
  return Object(world()->create(std::move(name), parent.id()));
}
Object instantiate(Object templ, Vec3 position, Quat rotation) { return instantiate(templ, position, rotation, {}); }
Object instantiate(Object templ, Vec3 position, Quat rotation, Object parent) {
  if (!world()) return {};
  const ObjectId id = world()->instantiate(templ.id(), position, rotation, parent.id());
  return id.generation ? Object(id) : Object();
}
void destroy(Object object) {
  if (world()) world()->destroy(object.id(), 0);
}
void destroy(Object object, float delaySeconds) {
  if (world()) world()->destroy(object.id(), delaySeconds);
}

namespace {
// Adds a match before its children, so results follow scene order from the top down. An inactive
// object ends the search of its whole branch.
void collectTagged(ObjectId id, std::string_view tag, std::vector<Object>& out) {
  auto* r = rec(id);
  if (!r || !r->activeInHierarchy) return;
  if (r->tag == tag) out.emplace_back(id);
  for (ObjectId c : r->children) collectTagged(c, tag, out);
}
}  // namespace

std::vector<Object> findWithTag(std::string_view tag) {
  std::vector<Object> out;
  if (!world()) return out;
  for (ObjectId id : world()->roots()) collectTagged(id, tag, out);
  return out;
}
// Unlike findWithTag(), this does not look at the active flag, so an inactive root can be found.
// The first root with the name wins.
Object findRoot(std::string_view name) {
  if (!world()) return {};
  for (ObjectId id : world()->roots())
    if (rec(id)->name == name) return Object(id);
  return {};
}
// Returns a copy, so the caller may create or destroy objects while walking the list.
std::vector<Object> roots() {
  std::vector<Object> out;
  if (world())
    for (ObjectId id : world()->roots()) out.emplace_back(id);
  return out;
}
// Only records the request: the calling hook runs on in the old scene, and frame() does the load
// at its end. An index other than 0 is logged and dropped.
void loadScene(int index) {
  if (auto* e = engine::Engine::current()) e->requestLoad(index);
}

namespace detail {
Behaviour* resolveBehaviour(ObjectId owner, std::uint32_t serial) { return world() ? world()->resolve(owner, serial) : nullptr; }
}  // namespace detail

namespace time {
float delta() {
  auto* e = engine::Engine::current();
  return e ? e->delta() : 0;
}
float unscaledDelta() {
  auto* e = engine::Engine::current();
  return e ? e->unscaledDelta() : 0;
}
double now() {
  auto* e = engine::Engine::current();
  return e ? e->now() : 0;
}
double unscaledNow() {
  auto* e = engine::Engine::current();
  return e ? e->unscaledNow() : 0;
}
// Without an engine the scale reads 1, normal speed, whereas the deltas and clocks read 0.
float scale() {
  auto* e = engine::Engine::current();
  return e ? e->timeScale() : 1;
}
// A change made during a frame shows in delta() from the next frame on, because frame() works out
// its delta before any hook runs. Negative values become 0.
void setScale(float s) {
  if (auto* e = engine::Engine::current()) e->setTimeScale(s);
}
std::uint64_t frameCount() {
  auto* e = engine::Engine::current();
  return e ? e->frameCount() : 0;
}
}  // namespace time

namespace input {
float axis(std::string_view name) {
  auto* e = engine::Engine::current();
  return e ? e->input().axis(name) : 0;
}
// True during a single frame per press: beginFrame() replaces the keys that are down with those
// pressed since the last frame.
bool keyDown(Key key) {
  auto* e = engine::Engine::current();
  return e && e->input().keyDown(key);
}
}  // namespace input

}  // namespace kv
