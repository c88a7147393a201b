// What the bot looks at in the running game during a level, found through the registry by
// the names the game's classes and HUD give them. Looked up again every frame: a handle to
// something gone reads as missing, never as a stale pointer.
#pragma once
#include "platform/behaviour.h"
#include "platform/scene.h"

namespace bot {

struct PlayView {
  kv::Behaviour* manager = nullptr;   // GameManager.instance
  kv::Behaviour* movement = nullptr;  // the character's MovementPlayer
  kv::Object player;                  // GameManager.player, the character copy
  kv::Object joystick;                // the HUD's "Fixed Joystick"
  kv::Object container;               // the level's container: GameManager.levels child N
  kv::Object victory;                 // GameManager.Victory
  kv::Object gameOver;                // GameManager.GameOver

  // The character stands in the level with its movement begun and the joystick on screen.
  bool playable() const;
  int checkpoint() const;  // GameManager.CheckpointIndex: raised when the goal is reached
  int coinsLeft() const;   // GameManager.starscoinss
  int starsShown() const;  // active entries of GameManager.Stars

  static PlayView look(int level);
};

}  // namespace bot
