/*
 * Finds objects, behaviours and member values in the world for the script commands, and explains
 * in words why something was not found. A path starts from a field or a named root and is followed
 * step by step through live children; field values come from one chosen instance of a class.
 * Throughout, an object pending destruction is treated as already gone, though its record still
 * exists. Records whose children are read are fetched with withChildren, the others with a plain
 * get.
 */
#include "app/runner/scene_lookup.h"

#include <vector>

#include "app/runner/values.h"

namespace scenario {

namespace {

// Whether the behaviour has been created is reported apart from finding it, so that the caller can
// tell a dormant one from none at all. When nothing is found, created is left untouched.
kv::Behaviour* behaviourWithSerial(engine::ObjectRecord& r, std::uint32_t serial, bool& created) {
  for (engine::BehaviourSlot& s : r.behaviours)
    if (s.behaviour && s.behaviour->serial() == serial) {
      created = s.created;
      return s.behaviour.get();
    }
  return nullptr;
}

// The object the class's own reference points at, if it keeps one.
kv::Object referencedInstance(const kv::ClassInfo& cls) {
  // A static that is unset or does not hold an object is passed over, so current still gets its
  // turn when instance is empty.
  for (const char* name : {"instance", "current"})
    if (const kv::StaticInfo* s = cls.staticField(name)) {
      const kv::FieldValue v = s->get();
      if (const auto* o = std::get_if<kv::Object>(&v); o && *o) return *o;
    }
  return {};
}

}  // namespace

bool SceneLookup::exists(kv::Object object) const {
  const engine::ObjectRecord* r = world_.get(object.id());
  return r && !r->pendingDestroy;
}

// Picks one behaviour when several of the class exist: the one on the object the class's own
// static refers to, otherwise the first created one in the world's order. One not yet created is
// never returned; its owner is only remembered for the message.
kv::Behaviour* SceneLookup::instance(std::string_view className, std::string& why) const {
  const std::string missing = "no live " + std::string(className);
  const kv::ClassInfo* cls = kv::findClass(className);
  if (!cls) {
    why = missing + " (class not registered)";
    return nullptr;
  }
  std::vector<std::pair<kv::ObjectId, std::uint32_t>> all;
  world_.collectBehaviours(all);
  kv::Behaviour* first = nullptr;
  kv::Object inactiveOwner;
  const kv::Object named = referencedInstance(*cls);
  for (auto [id, serial] : all) {
    engine::ObjectRecord* r = world_.get(id);
    if (!r || r->pendingDestroy) continue;
    bool created = false;
    kv::Behaviour* b = behaviourWithSerial(*r, serial, created);
    // The name must be exactly equal, so a behaviour of a derived class with another name is not
    // taken for its base.
    if (!b || b->className() != className) continue;
    if (!created) {
      if (!inactiveOwner) inactiveOwner = kv::Object(id);
      continue;
    }
    // The search goes on past the first candidate because the referenced one may come later. With
    // Hero on objects 4 and 9 and the static pointing at 9, the one on 4 is kept as a fallback and
    // the one on 9 is returned.
    if (named && named.id() == id) return b;
    if (!first) first = b;
  }
  if (first) return first;
  if (inactiveOwner) why = missing + " (its object " + inactiveOwner.name() + " never became active)";
  else why = missing + " (none in the scene)";
  return nullptr;
}

bool SceneLookup::field(const MemberRef& ref, kv::FieldValue& out, std::string& why) const {
  kv::Behaviour* b = instance(ref.className, why);
  if (!b) return false;
  // Cannot be null here: instance has already failed for a class that is not registered.
  const kv::ClassInfo* cls = kv::findClass(ref.className);
  const kv::FieldInfo* f = cls->field(ref.member);
  if (!f) {
    why = ref.className + " has no field " + ref.member;
    return false;
  }
  // The whole value is fetched even when an index is given; pick then replaces it with the single
  // entry.
  out = f->get(*b);
  if (!ref.index) return true;
  const std::size_t i = *ref.index;
  auto pick = [&](const auto& list) {
    // Indexes count from 0, so a list of 3 entries refuses [3].
    if (i >= list.size()) {
      why = ref.className + "." + ref.member + " has " + std::to_string(list.size()) + " entries, no [" + std::to_string(i) + "]";
      return false;
    }
    // The list lives inside out, so the entry is copied aside first. Assigning it straight to out
    // would destroy the list while its entry was still being read.
    kv::FieldValue entry = list[i];
    out = std::move(entry);
    return true;
  };
  if (const auto* objects = std::get_if<std::vector<kv::Object>>(&out)) return pick(*objects);
  if (const auto* clips = std::get_if<std::vector<kv::AudioClip>>(&out)) return pick(*clips);
  why = ref.className + "." + ref.member + " is not a list (it holds " + describe(out) + ")";
  return false;
}

// Needs no live instance, unlike field. The value is written to out before an index is refused, so
// out means something only when the result is true.
bool SceneLookup::staticValue(const MemberRef& ref, kv::FieldValue& out, std::string& why) const {
  const kv::ClassInfo* cls = kv::findClass(ref.className);
  if (!cls) {
    why = "class " + ref.className + " is not registered";
    return false;
  }
  const kv::StaticInfo* s = cls->staticField(ref.member);
  if (!s) {
    why = ref.className + " has no class-wide value " + ref.member;
    return false;
  }
  out = s->get();
  if (ref.index) {
    why = "class-wide values take no index";
    return false;
  }
  return true;
}

// The index counts live children only. With children A, B and C and B pending destruction, index 1
// gives C. An index past the end, or a negative one, gives an empty object.
kv::Object SceneLookup::liveChild(kv::Object parent, int index) const {
  const engine::ObjectRecord* r = withChildren(parent);
  if (!r) return {};
  int n = 0;
  for (kv::ObjectId c : r->children) {
    if (!exists(kv::Object(c))) continue;
    if (n++ == index) return kv::Object(c);
  }
  return {};
}

int SceneLookup::liveChildCount(kv::Object object) const {
  const engine::ObjectRecord* r = withChildren(object);
  if (!r) return 0;
  int n = 0;
  for (kv::ObjectId c : r->children) n += exists(kv::Object(c)) ? 1 : 0;
  return n;
}

// Used in the failure message of resolve, with the same numbering as liveChild, so a reader can
// copy an index from it.
std::string SceneLookup::childList(kv::Object parent) const {
  const engine::ObjectRecord* r = withChildren(parent);
  std::string out;
  int n = 0;
  if (r)
    for (kv::ObjectId c : r->children) {
      const engine::ObjectRecord* cr = world_.get(c);
      if (!cr || cr->pendingDestroy) continue;
      // Twelve entries keep the message short; a thirteenth live child only adds the dots.
      if (n == 12) {
        out += ", ...";
        break;
      }
      out += (n ? ", " : "") + std::to_string(n) + " " + cr->name + (cr->tag != "Untagged" ? " [" + cr->tag + "]" : "");
      ++n;
    }
  return n ? "children: " + out : "no children";
}

// The missing flag marks a path that was understood but leads to nothing: a field that is none, no
// such root, no such child. It is not set when the field could not be read or holds the wrong
// type, so a caller can tell absence from a mistake in the script.
SceneLookup::Found SceneLookup::resolve(const Path& path) const {
  Found found;
  kv::Object at;
  if (path.fromField) {
    kv::FieldValue v;
    if (!field(path.field, v, found.why)) return found;
    const std::string what = "@" + path.field.text();
    if (std::holds_alternative<std::vector<kv::Object>>(v)) {
      found.why = what + " is a list: give an index, as @" + path.field.className + "." + path.field.member + "[0]";
      return found;
    }
    const auto* o = std::get_if<kv::Object>(&v);
    if (!o) {
      found.why = what + " is not an object (it holds " + describe(v) + ")";
      return found;
    }
    if (!exists(*o)) {
      found.missing = true;
      found.why = what + " is none";
      return found;
    }
    at = *o;
  } else {
    // Roots may share a name; the first live one in the world's order wins.
    for (kv::ObjectId id : world_.roots()) {
      const engine::ObjectRecord* r = world_.get(id);
      if (r && !r->pendingDestroy && r->name == path.rootName) {
        at = kv::Object(id);
        break;
      }
    }
    if (!at) {
      std::string names;
      int n = 0;
      for (kv::ObjectId id : world_.roots())
        if (const engine::ObjectRecord* r = world_.get(id); r && !r->pendingDestroy) names += (n++ ? ", " : "") + r->name;
      found.missing = true;
      found.why = "no root named " + path.rootName + " (roots: " + names + ")";
      return found;
    }
  }
  // At the top of each round, the current object is known to be live: the starting object was
  // tested, and each step picks only from live children.
  for (std::size_t i = 0; i < path.steps.size(); ++i) {
    const PathStep& step = path.steps[i];
    kv::Object next;
    if (step.kind == PathStep::Kind::Index) {
      next = liveChild(at, static_cast<int>(step.index));
    } else {
      const engine::ObjectRecord* r = withChildren(at);
      std::size_t tagged = 0;
      for (kv::ObjectId c : r->children) {
        const engine::ObjectRecord* cr = world_.get(c);
        if (!cr || cr->pendingDestroy) continue;
        if (step.kind == PathStep::Kind::Name && cr->name == step.name) {
          next = kv::Object(c);
          break;
        }
        // The order of the tests matters: tagged goes up only for a child with the right tag. For
        // tags Enemy, Wall, Enemy and index 1, the first Enemy raises it to 1, Wall leaves it
        // alone and the last child is chosen.
        if (step.kind == PathStep::Kind::Tag && cr->tag == step.name && tagged++ == step.index) {
          next = kv::Object(c);
          break;
        }
      }
    }
    if (!next) {
      found.missing = true;
      found.why = "no child " + step.source + " under " + path.textUpTo(i) + " (" + childList(at) + ")";
      return found;
    }
    at = next;
  }
  found.object = at;
  return found;
}

// Searches depth first, the object itself before its children. An object pending destruction hides
// everything beneath it. Unlike instance, this also returns a behaviour that has not been created
// yet.
kv::Behaviour* SceneLookup::behaviourBelow(kv::Object object, std::string_view className) const {
  engine::ObjectRecord* r = withChildren(object);
  if (!r || r->pendingDestroy) return nullptr;
  for (engine::BehaviourSlot& s : r->behaviours)
    if (s.behaviour && s.behaviour->className() == className) return s.behaviour.get();
  for (kv::ObjectId c : r->children)
    if (kv::Behaviour* b = behaviourBelow(kv::Object(c), className)) return b;
  return nullptr;
}

kv::Object SceneLookup::componentBelow(kv::Object object, kv::ComponentKind kind) const {
  const engine::ObjectRecord* r = withChildren(object);
  if (!r || r->pendingDestroy) return {};
  // Slots are indexed by kind and an empty one means the component is absent. A disabled component
  // still counts, and what is returned is the object that owns it.
  if (r->components[static_cast<std::size_t>(kind)]) return object;
  for (kv::ObjectId c : r->children)
    if (const kv::Object found = componentBelow(kv::Object(c), kind)) return found;
  return {};
}

}  // namespace scenario
