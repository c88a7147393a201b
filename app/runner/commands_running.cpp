// Running: the application's life and the passing of frames, the stick and the back key.
#include <cmath>

#include "app/runner/commands.h"
#include "app/runner/values.h"

namespace scenario {

namespace {

// A new application run, on the store as it is.
Verdict launch(RunState& s, bool relaunch) {
  const bool wasStarted = s.started;
  // the quit of a relaunch, its hooks' log lines and ad requests, belong to the run it ends
  if (relaunch || wasStarted) s.session.quit();
  s.markRunStart();
  s.started = true;
  s.session.setBeforeFrame([&s] { s.applyStick(); });  // the first frame of the run too
  if (relaunch || wasStarted) s.session.relaunch(static_cast<float>(s.dt));
  else s.session.start(static_cast<float>(s.dt));
  s.applyStick();
  if (s.afterFrame) s.afterFrame();
  return Verdict::pass();
}

}  // namespace

void addRunningCommands(CommandTable& table) {
  table.add({"start", "start", "", {}, [](RunState& s, Args) {
               if (s.started && s.session.running())
                 return Verdict::reason("the game is already running (quit first, or relaunch)");
               return launch(s, false);
             }});
  table.add({"relaunch", "relaunch", "", {}, [](RunState& s, Args) { return launch(s, true); }});
  table.add({"frame", "frame [N]", "count?", {}, [](RunState& s, Args a) {
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               s.runFrames(a.empty() ? 1 : intArg(a[0]));
               return Verdict::pass();
             }});
  table.add({"run", "run S", "seconds", {}, [](RunState& s, Args a) {
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               s.runFrames(std::llround(numberArg(a[0]) / s.dt));
               return Verdict::pass();
             }});
  table.add({"stick", "stick X Y", "unit unit", {}, [](RunState& s, Args a) {
               s.stickHeld = true;
               s.stickX = static_cast<float>(numberArg(a[0]));
               s.stickY = static_cast<float>(numberArg(a[1]));
               s.applyStick();
               return Verdict::pass();
             }});
  table.add({"key", "key escape", "escape", {}, [](RunState& s, Args) {
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               s.session.engine().input().pressKey(kv::Key::Escape);
               return Verdict::pass();
             }});
  table.add({"quit", "quit", "", {}, [](RunState& s, Args) {
               s.session.quit();
               return Verdict::pass();
             }});
  table.add({"pause", "pause", "", {}, [](RunState& s, Args) {
               if (Verdict v = s.needStarted(); !v.ok()) return v;
               s.session.pause();
               return Verdict::pass();
             }});
}

}  // namespace scenario
