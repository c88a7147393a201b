// The game's side of the phone shell (app/web/shell/shell.js): tells the page whether a level
// is played or the menu is up (the screen's wake lock), whether the effects can be heard, and
// each death and win (a short vibration); and asks it whether this tab still owns the save.
#pragma once
#include <memory>
#include <vector>

#include "engine/bridge/play_moments.h"

namespace webshell {

class PhoneShell {
 public:
  // Each new engine of the session (a relaunch makes a new one): watched from its first frame.
  void attach(engine::Engine& engine);

 private:
  std::vector<std::unique_ptr<engine::bridge::PlayMoments>> watchers_;
};

// False once another tab has taken the game over: from then on this tab must not write the
// save, or it would put back what the other tab has since changed. True without a shell.
bool ownsSave();

}  // namespace webshell
