// Looking: every `expect`. A miss reports what was found, or why nothing could be looked at.
#include <algorithm>

#include "app/runner/commands.h"
#include "app/runner/expected_value.h"
#include "app/runner/values.h"
#include "engine/ads/simulated_ad_client.h"
#include "engine/core/components.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace scenario {

namespace {

// Callers build the description even when the line passes, so whatever they put in it must be
// valid to compute in both outcomes.
Verdict passIf(bool ok, std::string got) { return ok ? Verdict::pass() : Verdict::got(std::move(got)); }

std::string yesNo(bool b) { return b ? "true" : "false"; }

// What the store holds under a key, as a message shows it. The store cannot say which type a
// key holds, so a value reading zero every way is shown as such.
std::string describePrefs(kv::PrefsStore& p, const std::string& key) {
  if (!p.contains(key)) return "absent";
  // The first reading that is neither zero nor empty wins, in the order int, float, text. The
  // result is for messages; the comparison in expectPrefs() reads the type the script asked for.
  if (const std::int32_t i = p.loadInt(key); i != 0) return "int " + std::to_string(i);
  if (const float f = p.loadFloat(key); f != 0) return "float " + formatNumber(f);
  if (std::string t = p.loadText(key); !t.empty()) return "text " + quoteText(t);
  return "0 (int 0, float 0 or empty text)";
}

// The signature can say only that two or three arguments are needed. This ties the count to the
// kind: "coins absent 3" is refused because nothing follows absent, and "coins int" because its
// value is missing.
std::string checkPrefs(Args a) {
  if (a.size() < 2) return "expect prefs takes KEY int N|float X|text \"T\"|absent";
  const std::string& kind = a[1].text;
  if (kind == "absent") return a.size() == 2 ? "" : "nothing follows absent";
  if (a.size() != 3) return "expect prefs KEY " + kind + " takes one value";
  std::int64_t i = 0;
  double d = 0;
  // The value is parsed as 64 bits and then limited, so 3000000000 is a valid number but is
  // refused here.
  if (kind == "int")
    return parseInt(a[2].text, i) && i >= INT32_MIN && i <= INT32_MAX ? "" : "expected a 32-bit whole number, got " + a[2].raw;
  if (kind == "float") return parseNumber(a[2].text, d) ? "" : "expected a number, got " + a[2].raw;
  if (kind == "text") return "";
  return "expected int, float, text or absent, got " + a[1].raw;
}

// Needs no started game, since the store is reached through the session and not the engine. A
// script can therefore look at saved values before its first start.
Verdict expectPrefs(RunState& s, Args a) {
  const std::string& key = a[0].text;
  const std::string& kind = a[1].text;
  // Noted before the comparison, so a key whose expectation fails still appears in `print prefs`.
  s.noteKey(key);
  kv::PrefsStore& p = s.session.prefs();
  const std::string got = describePrefs(p, key);
  if (kind == "absent") return passIf(!p.contains(key), got);
  // Without this, a missing key could pass as a stored zero or empty text: "expect prefs coins int
  // 0" must fail when coins was never saved.
  if (!p.contains(key)) return Verdict::got(got);
  if (kind == "int") return passIf(p.loadInt(key) == intArg(a[2]), got);
  if (kind == "float") return passIf(nearlyEqual(p.loadFloat(key), numberArg(a[2])), got);
  // checkPrefs() leaves text as the one remaining kind. The message shows the text reading itself,
  // because the general description may settle on a number first.
  return passIf(p.loadText(key) == a[2].text, "text " + quoteText(p.loadText(key)));
}

// A component of a kind on the object at PATH or below it.
struct Found {
  kv::Object object;
  Verdict failure;
};
// Returns either an object that has the component or a failure, so callers test the failure and
// can then wrap the object directly. With below set to false, a component on a child does not
// count.
Found componentAt(RunState& s, const Token& path, kv::ComponentKind kind, const char* what, bool below = true) {
  Found f;
  const Target t = target(s, path);
  if (!t) {
    f.failure = t.failure;
    return f;
  }
  // Both searches give an empty object when nothing is found, so one test below serves both.
  f.object = below ? s.lookup().componentBelow(t.object, kind) : (t.object.hasComponent(kind) ? t.object : kv::Object());
  if (!f.object)
    f.failure = Verdict::reason(std::string("no ") + what + " on " + t.object.name() + (below ? " or below it" : ""));
  return f;
}

// Shared by `expect field` and `expect static`; the flag selects where the value is read, and the
// comparison is the same for both.
Verdict expectField(RunState& s, Args a, bool classWide) {
  if (Verdict v = s.needStarted(); !v.ok()) return v;
  const MemberRef ref = memberArg(a[0]);
  kv::FieldValue got;
  std::string why;
  const SceneLookup lookup = s.lookup();
  // The actual value is read before the expected word, so when both would fail the message is
  // about the field.
  if (!(classWide ? lookup.staticValue(ref, got, why) : lookup.field(ref, got, why))) return Verdict::reason(why);
  Expected e;
  if (Verdict v = readExpected(s, a[1], e); !v.ok()) return v;
  return passIf(matches(lookup, got, e), describeGot(got, e));
}

// The enabled flag of a component kind scripts name, or of a behaviour class.
struct KindName {
  const char* name;
  kv::ComponentKind kind;
};
// A listed name takes precedence over a behaviour class spelt the same way; any other word is
// looked up as a class.
constexpr KindName kEnabledKinds[] = {
    {"collider", kv::ComponentKind::Collider},     {"animator", kv::ComponentKind::Animator},
    {"renderer", kv::ComponentKind::MeshRenderer}, {"image", kv::ComponentKind::Image},
    {"mover", kv::ComponentKind::CharacterMover},  {"light", kv::ComponentKind::PointLight},
};

Verdict expectEnabled(RunState& s, Args a) {
  const Target t = target(s, a[0]);
  if (!t) return t.failure;
  const std::string& kind = a[1].text;
  const bool want = boolArg(a[2]);
  for (const KindName& k : kEnabledKinds) {
    if (kind != k.name) continue;
    // The search may end on a descendant, so the component is fetched with the id of the object
    // found, not of the one named. It is dereferenced without a test, relying on the search having
    // found that kind there.
    const kv::Object at = s.lookup().componentBelow(t.object, k.kind);
    if (!at) return Verdict::reason("no " + kind + " on " + t.object.name() + " or below it");
    const engine::Component* c = s.session.engine().world().component(at.id(), k.kind);
    return passIf(c->enabled == want, yesNo(c->enabled));
  }
  // Checked apart from the search below so that a misspelt kind reads differently from a known
  // class that is absent from the object.
  if (!kv::findClass(kind)) return Verdict::reason("no behaviour class or component kind named " + kind);
  const kv::Behaviour* b = s.lookup().behaviourBelow(t.object, kind);
  if (!b) return Verdict::reason("no " + kind + " on " + t.object.name() + " or below it");
  return passIf(b->enabled() == want, yesNo(b->enabled()));
}

// The spelling of the expected word chooses how the parameter is read: true or false as a bool,
// set or unset as a trigger, and anything else as a number. So 1 is compared with the float
// reading and not with a bool.
Verdict expectAnim(RunState& s, Args a) {
  const Found f = componentAt(s, a[0], kv::ComponentKind::Animator, "animator");
  if (!f.failure.ok()) return f.failure;
  const kv::Animator anim(f.object);
  const std::string& param = a[1].text;
  const std::string& v = a[2].text;
  if (v == "true" || v == "false") return passIf(anim.getBool(param) == (v == "true"), yesNo(anim.getBool(param)));
  if (v == "set" || v == "unset") {
    const bool set = anim.isTriggerSet(param);
    return passIf(set == (v == "set"), set ? "set" : "unset");
  }
  // The command's check has already refused words that are none of these, so the remaining word is
  // a number.
  return passIf(nearlyEqual(anim.getFloat(param), numberArg(a[2])), formatNumber(anim.getFloat(param)));
}

Verdict expectAudio(RunState& s, Args a) {
  // Looks on the named object alone, so a player on a child cannot answer for its parent.
  const Found f = componentAt(s, a[0], kv::ComponentKind::AudioPlayer, "audio player", false);
  if (!f.failure.ok()) return f.failure;
  const kv::AudioPlayer player(f.object);
  // Paused is tested first, so a paused player reports paused whatever isPlaying() returns. The
  // three words must match the alternatives in the command's signature.
  const char* state = player.isPaused() ? "paused" : player.isPlaying() ? "playing" : "stopped";
  return passIf(a[1].text == state, state);
}

Verdict expectClip(RunState& s, Args a) {
  const Found f = componentAt(s, a[0], kv::ComponentKind::AudioPlayer, "audio player", false);
  if (!f.failure.ok()) return f.failure;
  Expected e;
  if (Verdict v = readExpected(s, a[1], e); !v.ok()) return v;
  // The clip is put into a field value so that it can go through the same matching as `expect
  // field`.
  const kv::FieldValue got = kv::AudioPlayer(f.object).clip();
  return passIf(matches(s.lookup(), got, e), describe(got));
}

// Searches for a piece of text inside single lines, so text spread over two lines is not found.
// With present false the same search must come up empty.
Verdict expectLog(RunState& s, Args a, bool present) {
  const auto& lines = s.session.log().lines();
  // Keeps the start inside the log: with 10 lines at the start of the run and 14 now, the last
  // four are searched. If the log is shorter than the mark, the range is empty instead of starting
  // past the end.
  const std::size_t from = std::min(s.logStart, lines.size());
  const auto hit = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                                [&](const std::string& l) { return l.find(a[0].text) != std::string::npos; });
  if (present) {
    if (hit != lines.end()) return Verdict::pass();
    const std::size_t n = lines.size() - from;
    // The count is tested first because an empty log has no last line to quote.
    return Verdict::got(n == 0 ? "no log lines"
                               : std::to_string(n) + " log line" + (n == 1 ? "" : "s") + ", none holding it, the last " +
                                     quoteText(lines.back()));
  }
  // The message is built even on a pass, so the end of the log must not be dereferenced here. On a
  // miss it quotes the first line that holds the text.
  return passIf(hit == lines.end(), quoteText(hit == lines.end() ? "" : *hit));
}

}  // namespace

// Each entry's signature is what allows its action to index the arguments without testing their
// number. The order of the entries is also the order in which an unknown `expect` lists the
// choices.
void addExpectCommands(CommandTable& table) {
  table.add({"expect prefs", "expect prefs KEY int N|float X|text \"T\"|absent", "text word text?", checkPrefs, expectPrefs});
  table.add({"expect active", "expect active PATH true|false", "path bool", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               return passIf(t.object.activeInHierarchy() == boolArg(a[1]), yesNo(t.object.activeInHierarchy()));
             }});
  table.add({"expect exists", "expect exists PATH true|false", "path bool", {}, [](RunState& s, Args a) {
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               // Resolves the path itself instead of using target(), because a missing object is a
               // valid answer here and not a failure of the line.
               const SceneLookup::Found found = s.lookup().resolve(pathArg(a[0]));
               // A lookup that failed for a reason other than a missing object proves nothing, so
               // it fails the line even when false was expected.
               if (!found && !found.missing) return Verdict::reason(found.why);
               return passIf(static_cast<bool>(found) == boolArg(a[1]), found ? "true" : "false (" + found.why + ")");
             }});
  // The label is compared exactly, including case and spaces. The first label on the object or
  // below it is the one examined.
  table.add({"expect text", "expect text PATH \"T\"", "path text", {}, [](RunState& s, Args a) {
               const Found f = componentAt(s, a[0], kv::ComponentKind::Text, "text label");
               if (!f.failure.ok()) return f.failure;
               const std::string& text = kv::Text(f.object).text();
               return passIf(text == a[1].text, quoteText(text));
             }});
  table.add({"expect interactable", "expect interactable PATH true|false", "path bool", {}, [](RunState& s, Args a) {
               const Found f = componentAt(s, a[0], kv::ComponentKind::Button, "button");
               if (!f.failure.ok()) return f.failure;
               const bool on = kv::Button(f.object).interactable();
               return passIf(on == boolArg(a[1]), yesNo(on));
             }});
  table.add({"expect fill", "expect fill PATH X", "path number", {}, [](RunState& s, Args a) {
               const Found f = componentAt(s, a[0], kv::ComponentKind::Image, "image");
               if (!f.failure.ok()) return f.failure;
               const float fill = kv::Image(f.object).fillAmount();
               // A float holds 0.1 as about 0.1000000015, so an exact comparison with the script's
               // double would miss; hence the tolerance.
               return passIf(nearlyEqual(fill, numberArg(a[1])), formatNumber(fill));
             }});
  table.add({"expect value", "expect value PATH X", "path number", {}, [](RunState& s, Args a) {
               const Found f = componentAt(s, a[0], kv::ComponentKind::Slider, "slider");
               if (!f.failure.ok()) return f.failure;
               const float value = kv::Slider(f.object).value();
               return passIf(nearlyEqual(value, numberArg(a[1])), formatNumber(value));
             }});
  table.add({"expect field", "expect field Class.field V", "member value", {}, [](RunState& s, Args a) {
               return expectField(s, a, false);
             }});
  // The member kind accepts an index, which makes no sense for a value shared by the class, so it
  // is refused before the script runs.
  table.add({"expect static", "expect static Class.field V", "member value",
             [](Args a) { return memberArg(a[0]).index ? "class-wide values take no index: " + a[0].raw : std::string(); },
             [](RunState& s, Args a) { return expectField(s, a, true); }});
  table.add({"expect tag", "expect tag PATH TAG", "path text", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               return passIf(t.object.tag() == a[1].text, t.object.tag());
             }});
  table.add({"expect enabled", "expect enabled PATH KIND true|false", "path word bool", {}, expectEnabled});
  // A quoted expected value is already refused by the word kind, so "set" in quotes never reaches
  // this check. The accepted spellings must stay in step with the branches of expectAnim().
  table.add({"expect anim", "expect anim PATH PARAM V", "path text word",
             [](Args a) {
               const std::string& v = a[2].text;
               double d = 0;
               return v == "true" || v == "false" || v == "set" || v == "unset" || parseNumber(v, d)
                          ? std::string()
                          : "expected a number, true|false or set|unset, got " + a[2].raw;
             },
             expectAnim});
  table.add({"expect audio", "expect audio PATH playing|paused|stopped", "path playing|paused|stopped", {}, expectAudio});
  table.add({"expect clip", "expect clip PATH V", "path value", {}, expectClip});
  table.add({"expect timescale", "expect timescale X", "number", {}, [](RunState& s, Args a) {
               // This reads the engine without resolving a path, so it has to make the started
               // test that target() makes for other commands.
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               const float scale = s.session.engine().timeScale();
               return passIf(nearlyEqual(scale, numberArg(a[0])), formatNumber(scale));
             }});
  table.add({"expect children", "expect children PATH N", "path count", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               const int n = s.lookup().liveChildCount(t.object);
               return passIf(n == intArg(a[1]), std::to_string(n));
             }});
  // The two log commands differ only in the flag. Before anything has been logged, `expect log`
  // fails and `expect nolog` passes.
  table.add({"expect log", "expect log \"T\"", "text", {}, [](RunState& s, Args a) { return expectLog(s, a, true); }});
  table.add({"expect nolog", "expect nolog \"T\"", "text", {}, [](RunState& s, Args a) { return expectLog(s, a, false); }});
  table.add({"expect scene-loads", "expect scene-loads N", "count", {}, [](RunState& s, Args a) {
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               const int n = s.session.engine().sceneLoads();
               return passIf(n == intArg(a[0]), std::to_string(n));
             }});
  table.add({"expect position", "expect position PATH X Y Z", "path number number number", {}, [](RunState& s, Args a) {
               const Target t = target(s, a[0]);
               if (!t) return t.failure;
               const kv::Vec3 p = t.object.position();
               // Each axis must be within the tolerance by itself; the distance between the two
               // points is not measured. The message shows all three coordinates, so the axis that
               // is off can be seen.
               const bool near = nearlyEqual(p.x, numberArg(a[1]), kPositionTolerance) &&
                                 nearlyEqual(p.y, numberArg(a[2]), kPositionTolerance) &&
                                 nearlyEqual(p.z, numberArg(a[3]), kPositionTolerance);
               return passIf(near, formatNumber(p.x) + " " + formatNumber(p.y) + " " + formatNumber(p.z));
             }});
  table.add({"expect ad-requests",
             "expect ad-requests banner|interstitial|rewarded N",
             "banner|interstitial|rewarded count",
             {},
             [](RunState& s, Args a) {
               // Dereferenced without a test because the signature admits just these three names.
               // A name added to the signature must also be known to adKindNamed().
               const engine::AdKind kind = *engine::adKindNamed(a[0].text);
               // Takes the count since the current run began, so requests made before a relaunch
               // do not add to it.
               const int n = s.adShowsSinceStart(kind);
               return passIf(n == intArg(a[1]), std::to_string(n));
             }});
}

}  // namespace scenario
