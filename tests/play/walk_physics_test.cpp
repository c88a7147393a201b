// The character on the real physics, driven by the joystick alone: it walks a corridor,
// stops at a wall without entering it (the contact is reported), slides along the wall it
// is pushed into, walks off a ledge, falls and lands on what is below.
#include <memory>

#include "platform/input.h"
#include "platform/physics.h"
#include "play_session.h"
#include "player/MovementPlayer.h"

namespace playtest {
namespace {

class WalkingOnPhysics : public PlaySession {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<LevelFolder>("walk-physics");
    // cells of 3: the start at x 4.5, z 7.5; the corridor's left wall ends at x 3, the top
    // wall begins at z 9; a pit from x 12 to 24
    folder_->write(0, {"##########", "#S..____G#", "#...____.#", "##########"});
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static inline std::unique_ptr<LevelFolder> folder_;

  kv::Joystick stick() { return hud().childNamed("Fixed Joystick").get<kv::Joystick>(); }
  kv::Vec3 at() { return record().player.position(); }
  void hold(float x, float y, float s) {
    stick().setValues(x, y);
    seconds(s);
  }
};

TEST_F(WalkingOnPhysics, StopsAtAWallSlidesAlongItFallsOffALedgeAndLands) {
  useLevels(folder_->path());
  play(0);
  seconds(2.5f);  // the tutorial level: the rig settles, the joystick is ours
  // walls still block without killing while this test walks into them
  for (int i = 0; i < record().levels.child(0).childCount(); ++i) {
    kv::Object c = record().levels.child(0).child(i);
    if (c.compareTag("wall")) c.setTag("unwall");
  }
  // a floor below the pit, to land on
  kv::Object below = kv::createObject("below", record().levels.child(0));
  below.setPosition({18, -4, 6});
  below.add<kv::Collider>().setBox({12, 1, 6});
  frames(2);
  const float startY = at().y;

  // left into the wall: it stops outside it, and the contact reached the contact rules
  const std::size_t logBefore = game().log().lines().size();
  hold(-1, 0, 1.0f);
  EXPECT_GT(at().x, 3.0f);
  EXPECT_LT(at().x, 3.8f);
  EXPECT_NEAR(at().y, startY, 0.05f);
  bool contact = false;
  for (std::size_t i = logBefore; i < game().log().lines().size(); ++i)
    contact |= game().log().lines()[i] == "oui kayen collision";
  EXPECT_TRUE(contact);
  EXPECT_TRUE(record().player.behaviour<MovementPlayer>()->enabled());  // an "unwall" does not kill

  // pushed up and into the wall: it slides along it, up to the corner
  const float wallX = at().x;
  hold(-1, 1, 1.0f);
  EXPECT_NEAR(at().x, wallX, 0.05f);
  EXPECT_GT(at().z, 8.0f);
  EXPECT_LT(at().z, 9.0f);

  // right, off the ledge into the pit: it falls and lands on the floor below
  hold(1, 0, 3.2f);
  hold(0, 0, 1.5f);
  EXPECT_NEAR(at().y, -3.5f, 0.1f);
  EXPECT_GT(at().x, 12.0f);
  EXPECT_LT(at().x, 24.0f);
  EXPECT_TRUE(record().player.get<kv::CharacterMover>().isGrounded());
}

}  // namespace
}  // namespace playtest
