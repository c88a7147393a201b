// Printing for a person reading the run. Never fails: what cannot be found is printed as such.
#include <ostream>

#include "app/runner/commands.h"
#include "app/runner/values.h"
#include "engine/core/components.h"

namespace scenario {

namespace {

// Indexed by the numeric value of kv::ComponentKind: printObject uses one counter both for an
// object's component slots and for this table, so the names must stand in the order of the enum.
// The assert below catches a wrong count but not two names swapped.
constexpr const char* kComponentNames[] = {"Animator",      "AudioPlayer", "Collider",  "CharacterMover", "RigidBody",
                                           "MeshRenderer",  "PointLight",  "Button",    "Slider",         "Image",
                                           "Text",          "Particles",   "Joystick",  "UiRect",         "Camera",
                                           "VirtualCamera", "CameraBrain", "PostVolume"};
static_assert(std::size(kComponentNames) == static_cast<std::size_t>(kv::ComponentKind::Count));

// A path that leads nowhere is printed with the reason from the lookup and ends the output there;
// the print command passes whatever comes of it, so the script goes on.
void printObject(RunState& s, const Token& pathToken) {
  std::ostream& out = s.out;
  const Target t = target(s, pathToken);
  if (!t) {
    out << pathToken.raw << ": " << t.failure.text << "\n";
    return;
  }
  engine::World& world = s.session.engine().world();
  const engine::ObjectRecord& r = *world.withChildren(t.object.id());  // it lists them
  const kv::Vec3 p = t.object.position();
  out << pathToken.raw << ": " << quoteText(r.name) << " tag " << r.tag << ", active " << (r.activeSelf ? "true" : "false")
      << " (in hierarchy " << (r.activeInHierarchy ? "true" : "false") << "), position " << formatNumber(p.x) << " "
      << formatNumber(p.y) << " " << formatNumber(p.z) << "\n";
  // Gathered first, so that an object with no components gets no components line at all. An
  // enabled Animator followed by a disabled Text yields "Animator, Text (disabled)" and then the
  // quoted text.
  std::string components;
  for (std::size_t k = 0; k < r.components.size(); ++k) {
    const engine::Component* c = r.components[k].get();
    if (!c) continue;
    components += std::string(components.empty() ? "" : ", ") + kComponentNames[k] + (c->enabled ? "" : " (disabled)");
    // The slot number is the component's kind, which is what makes the cast to TextComponent
    // valid; no type test is made on the component itself.
    if (k == static_cast<std::size_t>(kv::ComponentKind::Text))
      components += " " + quoteText(static_cast<const engine::TextComponent*>(c)->text);
  }
  if (!components.empty()) out << "  components: " << components << "\n";
  for (const engine::BehaviourSlot& b : r.behaviours)
    out << "  behaviour " << b.behaviour->className() << (b.behaviour->enabled() ? "" : " (disabled)")
        << (b.created ? "" : " (not created)") << "\n";
  out << "  children " << s.lookup().liveChildCount(t.object) << ":";
  // Counts printed children only, so the numbers agree with SceneLookup::liveChild and can be used
  // as index steps in a path. With three children and the second pending destruction, the first
  // prints as 0 and the third as 1.
  int i = 0;
  for (kv::ObjectId c : r.children)
    if (const engine::ObjectRecord* cr = world.get(c); cr && !cr->pendingDestroy)
      out << " " << i++ << "=" << quoteText(cr->name) << (cr->tag != "Untagged" ? "[" + cr->tag + "]" : "");
  out << "\n";
}

// Serves both member commands: classWide reads a static value, otherwise a live instance is needed
// to read the field from. When the lookup fails, its reason is printed in the place of the value.
void printMember(RunState& s, const Token& word, bool classWide) {
  if (!s.started) {
    s.out << word.raw << ": the game has not started\n";
    return;
  }
  kv::FieldValue v;
  std::string why;
  const SceneLookup lookup = s.lookup();
  const bool ok = classWide ? lookup.staticValue(memberArg(word), v, why) : lookup.field(memberArg(word), v, why);
  s.out << word.raw << " = " << (ok ? describe(v) : why) << "\n";
}

}  // namespace

void addPrintCommands(CommandTable& table) {
  table.add({"print", "print PATH", "path", {}, [](RunState& s, Args a) {
               printObject(s, a[0]);
               return Verdict::pass();
             }});
  table.add({"print prefs", "print prefs", "", {}, [](RunState& s, Args) {
               // The store lists no keys; these are the keys this script has named.
               kv::PrefsStore& p = s.session.prefs();
               s.out << "prefs (keys named by the script):\n";
               for (const std::string& key : s.keysSeen) {
                 s.out << "  " << key << " = ";
                 // A present key is read through all three loaders, since the type it was stored
                 // with is not asked for here. Testing contains first keeps an absent key from
                 // being shown as whatever the loaders return for it.
                 if (!p.contains(key)) s.out << "absent\n";
                 else
                   s.out << "int " << p.loadInt(key) << " / float " << formatNumber(p.loadFloat(key)) << " / text "
                         << quoteText(p.loadText(key)) << "\n";
               }
               return Verdict::pass();
             }});
  table.add({"print field", "print field Class.field", "member", {}, [](RunState& s, Args a) {
               printMember(s, a[0], false);
               return Verdict::pass();
             }});
  table.add({"print static", "print static Class.field", "member", {}, [](RunState& s, Args a) {
               printMember(s, a[0], true);
               return Verdict::pass();
             }});
  table.add({"print log", "print log", "", {}, [](RunState& s, Args) {
               const auto& lines = s.session.log().lines();
               // markRunStart sets logStart just past its own separator line, so after a relaunch
               // this shows the new run's lines without the separator or the earlier runs.
               for (std::size_t i = s.logStart; i < lines.size(); ++i) s.out << "log: " << lines[i] << "\n";
               return Verdict::pass();
             }});
}

}  // namespace scenario
