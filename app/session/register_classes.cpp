// Every game class, known to the registry by its name. Each subsystem adds its line here.
#include "ads/register.h"
#include "app/session/game_session.h"
#include "flow/register.h"
#include "hud/register.h"
#include "menu/register.h"
#include "play/register.h"
#include "player/register.h"

namespace session {

void registerGameClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  registerAdsClasses();
  registerPlayClasses();
  registerPlayerClasses();
  registerHudClasses();
  registerMenuClasses();
  registerFlowClasses();
}

}  // namespace session
