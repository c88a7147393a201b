// What the thirteen characters look like: skin 0 the default one, 1 to 12 the shop's skins.
// A look is a few primitive meshes under two groups of a character's root, "Body" and
// "Head", so the window's walk, death and win poses move every part together. The play
// templates and the menu's backdrop characters are dressed by the same code, so the shop
// shows what the level will.
#pragma once
#include "platform/scene.h"

namespace content {

inline constexpr int kCharacterCount = 13;

// Adds the "Body" group (child 0 of it: the torso in the skin's own colour) and the "Head"
// group as the next children of `character`. Feet at its origin, facing its +z, about 1.6 m
// tall with the hat: the size of the play capsule. An index outside 0..12 is logged and
// dressed as the default character.
void dressCharacter(kv::Object character, int skin);

}  // namespace content
