/*
 * Passes play moments from the engine to the page's shell object through small JavaScript
 * functions, and asks that object who owns the save. Each attached engine gets its own watcher,
 * whose callbacks turn bools and moments into the ints these functions take. Without a shell on
 * the page the notices do nothing and ownership is reported as true.
 */
#include "app/web/shell/phone_shell.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, karvelo_shell_playing, (int on), {
  if (window.karveloShell) window.karveloShell.setPlaying(on !== 0);
});
EM_JS(void, karvelo_shell_sound, (int on), {
  if (window.karveloShell) window.karveloShell.setSound(on !== 0);
});
EM_JS(void, karvelo_shell_moment, (int win), {
  if (window.karveloShell) window.karveloShell.moment(win ? 'win' : 'death');
});
EM_JS(int, karvelo_shell_owns_save, (), {
  return !window.karveloShell || window.karveloShell.ownsSave() ? 1 : 0;
});
// clang-format on

}  // namespace

namespace webshell {

void PhoneShell::attach(engine::Engine& engine) {
  // An engine's systems outlive nothing of ours: the old watchers stay until the shell goes.
  watchers_.push_back(std::make_unique<engine::bridge::PlayMoments>(
      engine, engine::bridge::PlayMomentsListener{
                  [](bool playing) { karvelo_shell_playing(playing ? 1 : 0); },
                  [](bool audible) { karvelo_shell_sound(audible ? 1 : 0); },
                  [](engine::bridge::PlayMoment m) { karvelo_shell_moment(m == engine::bridge::PlayMoment::Win ? 1 : 0); },
              }));
  // The engine gets a plain pointer, so the watcher must stay alive in watchers_. Growth of the
  // vector moves the owning pointers, not the watchers themselves.
  engine.addSystem(watchers_.back().get());
}

bool ownsSave() { return karvelo_shell_owns_save() != 0; }

}  // namespace webshell
