// Finding things in the running scene by the names scripts use: the live instance of a class,
// its fields and class-wide values through the registry, and objects by path. Every miss comes
// back with a reason that names what was looked for and what was there.
#pragma once
#include <string>
#include <string_view>

#include "app/runner/script_path.h"
#include "engine/core/world.h"
#include "platform/registry.h"

namespace scenario {

class SceneLookup {
 public:
  explicit SceneLookup(engine::World& world) : world_(world) {}

  // The behaviour of that class created by the current scene load (its object became active),
  // active now or not. Of several, the one the class's "instance" reference names, else the
  // first in scene order. Null, with the reason, when there is none.
  kv::Behaviour* instance(std::string_view className, std::string& why) const;

  // A field of the live instance; with an index, that entry of a list field.
  bool field(const MemberRef& ref, kv::FieldValue& out, std::string& why) const;
  // A class-wide value (no instance needed).
  bool staticValue(const MemberRef& ref, kv::FieldValue& out, std::string& why) const;

  struct Found {
    kv::Object object;
    bool missing = false;  // the path is well aimed but nothing is there (a name not found, a
                           // reference that is empty): `expect exists` reads this as false
    std::string why;
    explicit operator bool() const { return static_cast<bool>(object); }
  };
  Found resolve(const Path& path) const;

  // Not destroyed, and not about to be at the end of this frame.
  bool exists(kv::Object object) const;
  // The first behaviour of a class on the object or below it, in scene order; destroyed
  // objects are passed over, as paths pass them over.
  kv::Behaviour* behaviourBelow(kv::Object object, std::string_view className) const;
  // The object carrying a kind of component: the object itself, else the first below it
  // (destroyed ones passed over).
  kv::Object componentBelow(kv::Object object, kv::ComponentKind kind) const;
  // Children not destroyed (a destroy lands at the end of the frame; scripts see it at once).
  int liveChildCount(kv::Object object) const;

  engine::World& world() const { return world_; }

 private:
  kv::Object liveChild(kv::Object parent, int index) const;
  std::string childList(kv::Object parent) const;

  engine::ObjectRecord* withChildren(kv::Object object) const { return world_.withChildren(object.id()); }
  engine::World& world_;
};

}  // namespace scenario
