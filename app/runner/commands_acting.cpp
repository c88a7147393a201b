// Acting like a player, and fixtures: each acts at once, between frames.
#include <ostream>

#include "app/runner/commands.h"
#include "app/runner/values.h"
#include "engine/core/registry_store.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace scenario {

namespace {

// The player character: the object in the live GameManager's `player`.
Verdict playerObject(RunState& s, kv::Object& out) {
  // The out object is written only on success, so a caller must test the verdict before using it.
  kv::FieldValue v;
  std::string why;
  if (!s.lookup().field({"GameManager", "player", {}}, v, why)) return Verdict::reason("no player character: " + why);
  const auto* o = std::get_if<kv::Object>(&v);
  // A field of another type and an object that no longer exists are both reported as none.
  if (!o || !s.lookup().exists(*o)) return Verdict::reason("no player character: GameManager.player is none");
  out = *o;
  return Verdict::pass();
}

// Both the object at the path and the player must resolve before an event is built, so a failed
// line delivers nothing to the engine.
Verdict contact(RunState& s, Args a, engine::ContactEvent::Kind kind) {
  const Target t = target(s, a[0]);
  if (!t) return t.failure;
  kv::Object player;
  if (Verdict v = playerObject(s, player); !v.ok()) return v;
  engine::ContactEvent e;
  e.kind = kind;
  // a solid contact is the character's; a trigger entry is the volume's
  e.a = kind == engine::ContactEvent::Kind::Solid ? player.id() : t.object.id();
  e.b = kind == engine::ContactEvent::Kind::Solid ? t.object.id() : player.id();
  s.session.engine().deliverContact(e);
  return Verdict::pass();
}

// Words for the messages of call(); an operation without an argument takes the default and reads
// "takes nothing".
const char* argName(kv::OpArg arg) {
  switch (arg) {
    case kv::OpArg::Int: return "a whole number";
    case kv::OpArg::Float: return "a number";
    case kv::OpArg::Text: return "a text";
    default: return "nothing";
  }
}

// A value for `set`: what the word says, a number, true/false or text.
kv::FieldValue valueOf(const Token& t) {
  // The order decides the type. A quoted "true" or "3" stays text, and whole numbers are tried
  // before general ones, so 3 becomes an integer and 3.5 a double.
  if (t.quoted) return t.text;
  if (t.text == "true" || t.text == "false") return t.text == "true";
  std::int64_t i = 0;
  if (parseInt(t.text, i)) return i;
  double d = 0;
  if (parseNumber(t.text, d)) return d;
  return t.text;
}

// The operation's declared argument type decides how the word is read, which is why the signature
// accepts plain text and the real check happens here, at run time.
Verdict call(RunState& s, Args a) {
  if (Verdict v = s.needStarted(); !v.ok()) return v;
  const MemberRef ref = memberArg(a[0]);
  std::string why;
  // The class information is used below without a null test, so this relies on instance() giving
  // no behaviour for a class that is not registered.
  kv::Behaviour* b = s.lookup().instance(ref.className, why);
  if (!b) return Verdict::reason(why);
  const kv::OperationInfo* op = kv::findClass(ref.className)->operation(ref.member);
  if (!op) return Verdict::reason(ref.className + " has no operation " + ref.member);
  kv::FieldValue arg;
  const bool given = a.size() > 1;
  // Catches both mismatches: a word given to an operation that takes nothing, and a missing word
  // where one is needed. The received word is quoted back only when there was one.
  if (given != (op->arg != kv::OpArg::None))
    return Verdict::reason(ref.text() + " takes " + argName(op->arg) + (given ? ", got " + a[1].raw : ""));
  if (given) {
    std::int64_t i = 0;
    double d = 0;
    const Token& t = a[1];
    // Numbers must be unquoted, while a text operation takes any word: 5 arrives as an integer, a
    // double or the text "5" depending on the operation.
    if (op->arg == kv::OpArg::Int && !t.quoted && parseInt(t.text, i)) arg = i;
    else if (op->arg == kv::OpArg::Float && !t.quoted && parseNumber(t.text, d)) arg = d;
    else if (op->arg == kv::OpArg::Text) arg = t.text;
    else return Verdict::reason(ref.text() + " takes " + argName(op->arg) + ", got " + t.raw);
  }
  kv::FieldValue result;
  // The operation's result is not reported; the line passes whenever the call itself succeeds.
  if (!kv::callOperation(*b, ref.member, arg, "script", &result, &why)) return Verdict::reason(why);
  return Verdict::pass();
}

// Looks for an instance field first and a class-wide value second. Only the first needs a live
// instance, so a class-wide value can be set when no object of the class exists.
Verdict set(RunState& s, Args a) {
  if (Verdict v = s.needStarted(); !v.ok()) return v;
  const MemberRef ref = memberArg(a[0]);
  const kv::ClassInfo* cls = kv::findClass(ref.className);
  if (!cls) return Verdict::reason("class " + ref.className + " is not registered");
  const kv::FieldValue value = valueOf(a[1]);
  const kv::FieldValue asText = a[1].text;
  if (const kv::FieldInfo* f = cls->field(ref.member)) {
    std::string why;
    kv::Behaviour* b = s.lookup().instance(ref.className, why);
    if (!b) return Verdict::reason(why);
    // The typed value is offered first, then the same word as text. With 42, a field that refuses
    // the integer still gets a chance to take "42". A quoted word is text already, so it has no
    // second try.
    if (f->set(*b, value) || (!a[1].quoted && f->set(*b, asText))) return Verdict::pass();
    return Verdict::reason(ref.text() + " cannot be set to " + a[1].raw + " (it holds " + describe(f->get(*b)) + ")");
  }
  // a class-wide value, such as the shared blade speed
  if (const kv::StaticInfo* st = cls->staticField(ref.member)) {
    if (st->set(value) || (!a[1].quoted && st->set(asText))) return Verdict::pass();
    return Verdict::reason(ref.text() + " cannot be set to " + a[1].raw);
  }
  return Verdict::reason(ref.className + " has no field " + ref.member);
}

}  // namespace

void addActingCommands(CommandTable& table) {
  // The empty braces before the action are the command's own check; CommandTable::check() tests
  // for an empty function before calling it.
  table.add({"press", "press PATH", "path", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               const kv::Button button(t.object);
               if (!button) return Verdict::reason(t.object.name() + " has no button");
               std::string why;
               if (!button.click(&why)) return Verdict::reason(why);
               return Verdict::pass();
             }});
  table.add({"slide", "slide PATH X", "path number", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               const kv::Slider slider(t.object);
               if (!slider) return Verdict::reason(t.object.name() + " has no slider");
               // Read before the change, because the comparison below needs to know where the
               // slider stood.
               const float before = slider.value();
               slider.setValue(static_cast<float>(numberArg(a[1])));
               // The slider reports only a change; a slide to where it stands reports its
               // value all the same, so the handler runs on every slide.
               if (slider.value() == before) {
                 // Picks an end of the range that differs from the current value. On a 0..1 slider
                 // at 0.5, the handle goes silently to 0 and back to 0.5, which counts as a
                 // change; at 0 it goes by way of 1. If both ends are equal there is no other
                 // place to go and this step is skipped.
                 const float elsewhere = before != slider.minValue() ? slider.minValue() : slider.maxValue();
                 if (elsewhere != before) {
                   slider.setValueWithoutNotify(elsewhere);
                   slider.setValue(before);
                 }
               }
               return Verdict::pass();
             }});
  table.add({"call", "call Class.Operation [ARG]", "member text?", {}, call});
  table.add({"solid", "solid PATH", "path", {}, [](RunState& s, Args a) { return contact(s, a, engine::ContactEvent::Kind::Solid); }});
  table.add({"volume", "volume PATH", "path", {}, [](RunState& s, Args a) { return contact(s, a, engine::ContactEvent::Kind::Volume); }});
  // The script gives the tag before the name, but the name is needed first, to create the object;
  // hence a[2] is read before a[1]. The collider component is added before its box is set.
  table.add({"make", "make PATH TAG NAME", "path text text", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               const kv::Object made = kv::createObject(a[2].text, t.object);
               made.setTag(a[1].text);
               made.addComponent(kv::ComponentKind::Collider);
               kv::Collider(made).setBox({1, 1, 1}, {}, true);
               return Verdict::pass();
             }});
  // The member kind allows an index, so it is refused here, while the script is being checked and
  // before any line has run.
  table.add({"set", "set Class.field V", "member value", [](Args a) {
               return memberArg(a[0]).index ? "set takes no index: " + a[0].raw : std::string();
             },
             set});
}

}  // namespace scenario
