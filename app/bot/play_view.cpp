/*
 * Gathers the handles of one running level by name, starting from the manager, then answers
 * questions by reading fields through them at each call. look() comes first, and the queries work
 * on the view it returned.
 */
#include "app/bot/play_view.h"

#include <vector>

#include "app/bot/game_probe.h"

namespace bot {

PlayView PlayView::look(int level) {
  PlayView v;
  v.manager = liveInstance("GameManager");
  // Without a manager nothing below can be found, so the view goes back empty and playable() is
  // false.
  if (!v.manager) return v;
  v.player = objectField(v.manager, "player");
  v.movement = behaviourOn(v.player, "MovementPlayer");
  v.joystick = objectField(v.manager, "MainCanvas").childNamed("Fixed Joystick");
  v.container = objectField(v.manager, "levels").child(level);
  v.victory = objectField(v.manager, "Victory");
  v.gameOver = objectField(v.manager, "GameOver");
  return v;
}

bool PlayView::playable() const {
  // Both pointers are tested before movement is dereferenced, so keep this order.
  return manager && movement && movement->enabled() && player.activeInHierarchy() && container.activeInHierarchy() &&
         joystick.activeInHierarchy() && numberField(movement, "isMoving") != 0;
}

int PlayView::checkpoint() const { return static_cast<int>(numberField(manager, "CheckpointIndex", -1)); }

int PlayView::coinsLeft() const { return static_cast<int>(numberField(manager, "starscoinss")); }

int PlayView::starsShown() const {
  int shown = 0;
  for (const kv::Object& star : objectListField(manager, "Stars")) shown += star.activeInHierarchy() ? 1 : 0;
  return shown;
}

}  // namespace bot
