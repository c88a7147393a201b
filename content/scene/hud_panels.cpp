// What the play controls need of the scene beyond the HUD's layout: on every character the
// contact rules and the tutorial script, and the victory bonus button for the rewarded ad.
// Each is added only where the parts built before left it out, so every character ends up
// with exactly one of each; what cannot be made up here is logged.
#include "content/scene/scene0.h"
#include "hud/GUIevents.h"
#include "hud/tutorial.h"
#include "platform/app.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "play/GameManager.h"
#include "player/collisiondetection.h"

namespace content {

namespace {

template <class T>
int countOf(kv::Object o) {
  int n = 0;
  for (int i = 0, count = o.behaviourCount(); i < count; ++i)
    if (dynamic_cast<T*>(o.behaviourAt(i))) ++n;
  return n;
}

void completeCharacter(kv::Object skin) {
  if (countOf<collisiondetection>(skin) == 0) skin.addBehaviour<collisiondetection>();
  if (countOf<tutorial>(skin) == 0) skin.addBehaviour<tutorial>();
  // The capsule collider is the mover's contact switch: the contact rules and the revive turn
  // it off so that a dead or reviving character is not killed again by what it touches.
  if (!skin.get<kv::Collider>()) kv::log("scene 0: " + skin.name() + " has no capsule collider for its deaths to switch off");
}

}  // namespace

void decorateHudPanels(Scene0& s) {
  if (countOf<GUIevents>(s.ui) != 1) kv::log("scene 0: the HUD needs exactly one GUIevents");
  GameManager* record = s.manager.behaviour<GameManager>();
  if (!record) {
    kv::log("scene 0: no GameManager on Manager; the characters get no contact rules");
    return;
  }
  for (const kv::Object& skin : record->Skins) completeCharacter(skin);
  // The victory bonus is the victory panel's child 1, the button the rewarded ad switches.
  if (!s.victoryBonusButton) s.victoryBonusButton = record->Victory.child(1);
}

}  // namespace content
