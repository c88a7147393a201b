// Scene 0 built headless by the real content code, and the characters in it: the play
// templates (GameManager.Skins) and the menu's backdrop characters (UIManager.bgCharacters).
#pragma once
#include <array>
#include <vector>

#include "app/session/game_session.h"
#include "figure_parts.h"
#include "platform/scene.h"

namespace look {

// The shop's names of the skins, for captions and messages.
inline constexpr std::array<const char*, 13> kSkinNames{
    "The Default",   "The Adventurer",  "The Knight", "The Sensei",    "The Alien", "The Viking", "The Blue Guy",
    "The Red Mafia", "The Freedom Guy", "The Boss",   "The White Hat", "The King",  "The Genie"};

class Cast {
 public:
  Cast();
  std::vector<kv::Object> templates() const;  // empty when scene 0 has no GameManager
  std::vector<kv::Object> backdrop() const;   // empty when it has no UIManager
  Figure figure(kv::Object character) { return figureOf(world(), character.id()); }
  engine::World& world() { return game_.engine().world(); }
  engine::LogBook& log() { return game_.log(); }

 private:
  session::GameSession game_{session::Options{}};
};

}  // namespace look
