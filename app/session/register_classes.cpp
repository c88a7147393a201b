// Every game class, known to the registry by its name. Each subsystem adds its line here.
#include "ads/register.h"
#include "app/session/game_session.h"

namespace session {

void registerGameClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  registerAdsClasses();
}

}  // namespace session
