// Scene objects: the tree the game lives in, reached through checked handles.
//
// An `Object` is a handle (slot + generation). A handle to a destroyed object tests false,
// reads through it give empty values and writes through it are skipped: no dangling
// pointers. Component handles (Animator, Text, ...) wrap the object that carries the
// component and behave the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kv {

struct ObjectId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation
  constexpr bool operator==(const ObjectId&) const = default;
};

// What kind of component a handle stands for; one of each kind per object at most.
enum class ComponentKind : std::uint8_t {
  Animator,
  AudioPlayer,
  Collider,
  CharacterMover,
  RigidBody,
  MeshRenderer,
  PointLight,
  Button,
  Slider,
  Image,
  Text,
  Particles,
  Joystick,
  UiRect,
  Camera,
  VirtualCamera,
  CameraBrain,
  PostVolume,
  Count
};

class Behaviour;

class Object {
 public:
  constexpr Object() = default;
  constexpr explicit Object(ObjectId id) : id_(id) {}

  // identity
  explicit operator bool() const { return alive(); }
  bool alive() const;  // not destroyed
  ObjectId id() const { return id_; }
  bool operator==(const Object& o) const { return id_ == o.id_; }

  // name and tag
  const std::string& name() const;  // empty for a dead handle
  void setName(std::string name) const;
  const std::string& tag() const;  // "Untagged" unless set
  void setTag(std::string tag) const;
  bool compareTag(std::string_view tag) const;

  // activation
  bool activeSelf() const;
  bool activeInHierarchy() const;     // self and every parent active
  void setActive(bool active) const;  // runs onCreated of newly active behaviours

  // hierarchy (children in scene order)
  Object parent() const;
  void setParent(Object parent, bool keepWorld = true) const;
  int childCount() const;         // destroyed children are not counted
  Object child(int index) const;  // empty handle when out of range
  // The first direct child with that name. A miss under a live object is logged the first time
  // (the object, the name and the calling file and line), so a renamed or moved child shows.
  Object childNamed(std::string_view name, const char* callerFile = __builtin_FILE(), int callerLine = __builtin_LINE()) const;
  Object root() const;

  // transform: local values are relative to the parent
  Vec3 position() const;  // world
  void setPosition(Vec3 world) const;
  Quat rotation() const;  // world
  void setRotation(Quat world) const;
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 local) const;
  Quat localRotation() const;
  void setLocalRotation(Quat local) const;
  Vec3 localScale() const;
  void setLocalScale(Vec3 scale) const;
  void rotate(Vec3 localAxis, float degrees) const;  // about an axis of its own space
  Vec3 forward() const { return rotation().forward(); }
  Vec3 right() const { return rotation().right(); }
  Vec3 up() const { return rotation().up(); }

  // components: C is a component handle type (Animator, Text, ...) with a static `kind`
  template <class C>
  C get() const {
    return hasComponent(C::kind) ? C(*this) : C();
  }
  template <class C>
  C find() const {
    return C(findComponent(C::kind));
  }  // self, then below, scene order
  template <class C>
  C add() const {
    addComponent(C::kind);
    return C(*this);
  }
  bool hasComponent(ComponentKind kind) const;
  Object findComponent(ComponentKind kind) const;  // the object carrying it, or empty
  void addComponent(ComponentKind kind) const;

  // behaviours (see platform/behaviour.h)
  template <class T>
  T* behaviour() const;  // first behaviour of class T on this object
  template <class T>
  T* behaviourBelow() const;  // self, then descendants
  int behaviourCount() const;
  Behaviour* behaviourAt(int index) const;  // null when out of range
  // The first behaviour of a registered class name on this object itself (for classes whose
  // headers a folder does not include), or null.
  Behaviour* behaviourNamed(std::string_view className) const;
  template <class T>
  T& addBehaviour() const;  // scene building: attach a new T

 private:
  Behaviour* attach(Behaviour* created) const;
  ObjectId id_{};
};

// scene-wide operations
Object createObject(std::string name, Object parent = {});  // active, at the parent's origin
// Scene building, for a big part of the scene that may never be used (a level not played):
// `build` makes the object's children the first time they are needed. They are there, in the
// order `build` makes them, before anything sees below the object: its children, a search or a
// copy through it, an object made under it, its coming on in the hierarchy (they come on with
// it). Until then it has none, and nothing below it runs. An object on in the hierarchy is built
// at once. `build` runs as scene building does: hooks wait until its objects come on.
void deferChildren(Object object, std::function<void(Object)> build);
Object instantiate(Object templ, Vec3 position, Quat rotation);  // copy of the whole subtree, a root
Object instantiate(Object templ, Vec3 position, Quat rotation, Object parent);
void destroy(Object object);                            // at the end of this frame
void destroy(Object object, float delaySeconds);        // after that much game time
std::vector<Object> findWithTag(std::string_view tag);  // active objects, scene order
Object findRoot(std::string_view name);                 // a root object by name
std::vector<Object> roots();
void loadScene(int index);  // deferred to the end of the frame

}  // namespace kv
