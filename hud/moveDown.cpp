/*
 * One sequence does all the work, started both on begin and by each `DOit` call; the animator is
 * on only for its last 3 seconds.
 */
#include "hud/moveDown.h"

#include "platform/math.h"

void moveDown::describe(kv::ClassBuilder<moveDown>& c) {
  c.field("co", &moveDown::co).field("animator", &moveDown::animator).op("DOit", &moveDown::DOit);
}

void moveDown::onBegin() { co = start(MoveDownUI()); }

void moveDown::DOit() { co = start(MoveDownUI()); }

kv::TimedSequence moveDown::MoveDownUI() {
  animator.setEnabled(false);
  co_await kv::seconds(20);
  animator.setEnabled(true);
  co_await kv::seconds(3);
  const kv::Object group = object();
  // Put back before hiding, so the next showing starts from this height.
  group.setPosition(kv::Vec3{group.position().x, 310, 0});
  animator.setEnabled(false);
  group.setActive(false);
  co.stop();
}
