// Set-up: the store, the connection, the ad network's answers, the system, the clock, dt.
#include <cmath>

#include "app/runner/commands.h"
#include "app/runner/values.h"
#include "engine/ads/simulated_ad_client.h"
#include "platform/std_compat.h"

namespace scenario {

namespace {

// The scripted() pointer is null when the session runs on the real machine's services. The os and
// clock commands dereference it, so they must return this verdict first when it is not a pass.
Verdict needScripted(RunState& s, const char* what) {
  return s.session.scripted() ? Verdict::pass()
                              : Verdict::reason(std::string(what) + " needs the scripted services (not the real machine's)");
}

// Returns an empty string for an acceptable word and the complaint otherwise. The clock command
// parses the same word again without testing the result, and takes its first character without an
// empty test, so it depends on this check having passed.
std::string checkClock(Args a) {
  const std::string& t = a[0].text;
  double seconds = 0;
  // A leading + means an offset: +90 asks for 90 seconds more. The sign of the rest is tested too,
  // so the clock cannot be moved backwards this way.
  if (!t.empty() && t.front() == '+') return parseNumber(t.substr(1), seconds) && seconds >= 0 ? "" : "expected +S seconds, got " + t;
  // Rejects signs, spaces and decimal points before the conversion, so only an empty word or a
  // number too large for 64 bits is left to fail below. In these units 10000000 is one second.
  for (char c : t)
    if (c < '0' || c > '9') return "expected ticks (100 ns since 0001-01-01) or +S, got " + t;
  std::uint64_t ticks = 0;
  const auto [end, ec] = kv::fromChars(t.data(), t.data() + t.size(), ticks);
  return ec == std::errc() && end == t.data() + t.size() ? "" : "ticks out of range: " + t;
}

}  // namespace

void addSetupCommands(CommandTable& table) {
  table.add({"prefs int", "prefs int KEY N", "text int32", {}, [](RunState& s, Args a) {
               // Each prefs command notes its key, because `print prefs` can list only the keys
               // noted here. A key named twice is kept once, in the place of its first use.
               s.noteKey(a[0].text);
               // The cast would silently alter a value wider than 32 bits; the int32 argument kind
               // in the signature is relied on to keep such values out.
               s.session.prefs().storeInt(a[0].text, static_cast<std::int32_t>(intArg(a[1])));
               return Verdict::pass();
             }});
  table.add({"prefs float", "prefs float KEY X", "text number", {}, [](RunState& s, Args a) {
               s.noteKey(a[0].text);
               s.session.prefs().storeFloat(a[0].text, static_cast<float>(numberArg(a[1])));
               return Verdict::pass();
             }});
  table.add({"prefs text", "prefs text KEY \"T\"", "text text", {}, [](RunState& s, Args a) {
               s.noteKey(a[0].text);
               s.session.prefs().storeText(a[0].text, a[1].text);
               return Verdict::pass();
             }});
  table.add({"prefs erase", "prefs erase KEY", "text", {}, [](RunState& s, Args a) {
               // Noted although it is being removed, so that `print prefs` can show the key as
               // absent.
               s.noteKey(a[0].text);
               s.session.prefs().erase(a[0].text);
               return Verdict::pass();
             }});
  table.add({"net", "net on|off", "on|off", {}, [](RunState& s, Args a) {
               const bool on = a[0].text == "on";
               // The scripted services take the state directly. The real system has only an
               // override, so `net on` lifts a forced offline state and cannot itself provide a
               // connection.
               if (auto* app = s.session.scripted()) app->online = on;
               else if (auto* real = s.session.system()) real->forceOffline = !on;
               return Verdict::pass();
             }});
  table.add({"ads load", "ads load ok|fail", "ok|fail", {}, [](RunState& s, Args a) {
               s.session.ads().settings().loadsFill = a[0].text == "ok";
               return Verdict::pass();
             }});
  table.add({"ads show", "ads show complete|skip|fail", "complete|skip|fail", {}, [](RunState& s, Args a) {
               using Outcome = engine::SimulatedAdSettings::ShowOutcome;
               const std::string& o = a[0].text;
               // Whatever is neither complete nor skip becomes Fail, so a new word in the
               // signature needs its own branch here as well. The os command below falls back to
               // Linux in the same way.
               s.session.ads().settings().showOutcome = o == "complete" ? Outcome::Complete : o == "skip" ? Outcome::Skip : Outcome::Fail;
               return Verdict::pass();
             }});
  table.add({"ads delay", "ads delay S", "seconds", {}, [](RunState& s, Args a) {
               s.session.ads().settings().delaySeconds = numberArg(a[0]);
               return Verdict::pass();
             }});
  table.add({"os", "os android|ios|linux", "android|ios|linux", {}, [](RunState& s, Args a) {
               if (Verdict v = needScripted(s, "os"); !v.ok()) return v;
               const std::string& o = a[0].text;
               s.session.scripted()->osKind = o == "android" ? kv::OsKind::Android : o == "ios" ? kv::OsKind::IOS : kv::OsKind::Linux;
               return Verdict::pass();
             }});
  table.add({"clock", "clock TICKS|+S", "word", checkClock, [](RunState& s, Args a) {
               if (Verdict v = needScripted(s, "clock"); !v.ok()) return v;
               engine::ScriptedApp& app = *s.session.scripted();
               const std::string& t = a[0].text;
               // The two forms differ in kind: + moves the scripted clock on from where it stands,
               // while plain digits overwrite it with an absolute tick count.
               if (t.front() == '+') {
                 double seconds = 0;
                 parseNumber(t.substr(1), seconds);
                 app.advance(seconds);
               } else {
                 kv::fromChars(t.data(), t.data() + t.size(), app.clock);
               }
               return Verdict::pass();
             }});
  table.add({"dt", "dt S", "positive", {}, [](RunState& s, Args a) {
               // Read anew for each frame, so a change applies from the next one. It also sets how
               // many frames `run S` takes: `run 1` is 50 frames at 0.02 but 100 at 0.01. That
               // division is why the value must be positive.
               s.dt = numberArg(a[0]);
               return Verdict::pass();
             }});
}

}  // namespace scenario
