/*
 * Registers the HUD behaviours by type; one left out here could not be reached by name.
 */
#include "hud/register.h"

#include "hud/GUIevents.h"
#include "hud/MoveUI.h"
#include "hud/moveDown.h"
#include "hud/tutorial.h"
#include "platform/registry.h"

void registerHudClasses() {
  kv::registerClass<moveDown>();
  kv::registerClass<MoveUI>();
  kv::registerClass<GUIevents>();
  kv::registerClass<tutorial>();
}
