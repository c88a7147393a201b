// The demo's HUD and menu, drawn with the renderer's UI layer the way the game's screens
// will be: panels, buttons in their looks, pictures with countdown fills, and text.
#pragma once
#include "engine/render/ui_layer.h"

namespace demo {

// The play HUD: coins, the power-up buttons (the light counting down), the joystick.
void drawHud(engine::render::UiLayer& ui, int coins, float lightLeft, kv::Vec3 stick);

// The level-complete panel over a dimmed game.
void drawMenu(engine::render::UiLayer& ui, int stars);

}  // namespace demo
