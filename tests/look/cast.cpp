/*
 * Starts a game session so that scene 0 exists, then finds its Manager and Menu roots by name and
 * returns copies of their character lists.
 */
#include "cast.h"

#include "menu/UIManager.h"
#include "play/GameManager.h"

namespace look {

Cast::Cast() { game_.start(1.0f / 60); }

std::vector<kv::Object> Cast::templates() const {
  const GameManager* record = kv::findRoot("Manager").behaviour<GameManager>();
  return record ? record->Skins : std::vector<kv::Object>{};
}

std::vector<kv::Object> Cast::backdrop() const {
  const UIManager* menu = kv::findRoot("Menu").behaviour<UIManager>();
  return menu ? menu->bgCharacters : std::vector<kv::Object>{};
}

}  // namespace look
