// The sound-effect pool on the real scene: players are lent while their sound plays and come
// back within half a second of its end; the pool grows only when every player is busy and
// it may; a sound started while the game is paused keeps its player.
#include <set>

#include "platform/audio.h"
#include "platform/time.h"
#include "play/SoundFXpooler.h"
#include "play_session.h"

namespace playtest {
namespace {

constexpr std::size_t kVictory = 10;  // 2 s
constexpr std::size_t kFootstep = 7;  // 0.25 s

class SoundPool : public PlaySession {
 protected:
  void SetUp() override { play(1); }
  SoundFXpooler& pool() { return *SoundFXpooler::current.get(); }
  void sound(std::size_t clip) { record().PlaySound(record().clips.at(clip), {1, 2, 3}); }
  int busy() {
    int n = 0;
    for (const kv::Object& o : pool().pooledObjects) n += o.activeInHierarchy();
    return n;
  }
};

TEST_F(SoundPool, StartsWithTenFreePlayers) {
  ASSERT_EQ(pool().pooledObjects.size(), 10u);
  std::set<std::uint32_t> slots;
  for (const kv::Object& o : pool().pooledObjects) {
    EXPECT_FALSE(o.activeSelf());
    EXPECT_TRUE(o.get<kv::AudioPlayer>());
    slots.insert(o.id().slot);
  }
  EXPECT_EQ(slots.size(), 10u);
}

TEST_F(SoundPool, PlayerIsBusyWhileItsSoundPlaysAndFreeSoonAfter) {
  sound(kFootstep);
  ASSERT_EQ(busy(), 1);
  const kv::Object used = pool().pooledObjects[0];
  const kv::Vec3 at = used.position();
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.y, 2);
  EXPECT_FLOAT_EQ(at.z, 3);
  EXPECT_TRUE(used.get<kv::AudioPlayer>().isPlaying());
  seconds(0.45f);  // the footstep is over, but the next look is 0.5 s after the first
  EXPECT_EQ(busy(), 1);
  seconds(0.1f);
  EXPECT_EQ(busy(), 0);
}

TEST_F(SoundPool, EleventhOverlappingSoundAddsAPlayer) {
  for (int i = 0; i < 10; ++i) sound(kVictory);
  EXPECT_EQ(busy(), 10);
  EXPECT_EQ(pool().pooledObjects.size(), 10u);
  sound(kVictory);
  EXPECT_EQ(busy(), 11);
  ASSERT_EQ(pool().pooledObjects.size(), 11u);
  EXPECT_TRUE(pool().pooledObjects[10].get<kv::AudioPlayer>().isPlaying());
  seconds(3);
  EXPECT_EQ(busy(), 0);
  EXPECT_EQ(pool().pooledObjects.size(), 11u) << "the pool never shrinks";
  for (int i = 0; i < 11; ++i) sound(kVictory);
  EXPECT_EQ(pool().pooledObjects.size(), 11u) << "eleven overlapping again fit";
}

// The walk starts at the first copy every time: a player handed back is lent again before any
// later one, so a short sound between long ones reuses the same early player.
TEST_F(SoundPool, FirstFreePlayerInListOrderIsLent) {
  sound(kVictory);
  sound(kFootstep);
  sound(kVictory);
  ASSERT_EQ(busy(), 3);
  seconds(0.6f);  // the footstep's player (entry 1) is back, the victories still sound
  ASSERT_EQ(busy(), 2);
  EXPECT_FALSE(pool().pooledObjects[1].activeSelf());
  sound(kFootstep);
  EXPECT_TRUE(pool().pooledObjects[1].activeSelf());
  EXPECT_FALSE(pool().pooledObjects[3].activeSelf());
  EXPECT_EQ(pool().GetpooledObject(), pool().pooledObjects[3]) << "the next free one, not yet lent";
  EXPECT_FALSE(pool().pooledObjects[3].activeSelf());
}

TEST_F(SoundPool, FullPoolThatMayNotGrowPlaysNothing) {
  pool().willGrow = false;
  for (int i = 0; i < 10; ++i) sound(kVictory);
  const std::size_t roots = kv::roots().size();
  sound(kVictory);
  EXPECT_EQ(pool().pooledObjects.size(), 10u);
  EXPECT_EQ(busy(), 10);
  EXPECT_EQ(kv::roots().size(), roots);
  EXPECT_EQ(pool().GetpooledObject(), kv::Object());
}

TEST_F(SoundPool, SoundStartedWhilePausedKeepsItsPlayer) {
  kv::time::setScale(0);
  sound(kFootstep);
  seconds(5);
  EXPECT_EQ(busy(), 1);
  kv::time::setScale(1);
  seconds(0.3f);
  EXPECT_EQ(busy(), 1) << "the footstep plays out first";
  seconds(0.3f);
  EXPECT_EQ(busy(), 0);
}

TEST_F(SoundPool, CoinAndFootstepInOneFrameTakeTwoPlayers) {
  sound(kFootstep);
  sound(kFootstep);
  ASSERT_EQ(busy(), 2);
  EXPECT_NE(pool().pooledObjects[0], pool().pooledObjects[1]);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(pool().pooledObjects[static_cast<std::size_t>(i)].get<kv::AudioPlayer>().isPlaying());
}

TEST_F(SoundPool, FootstepEventPlaysTheFootstepAtTheCharacter) {
  kv::Behaviour* events = nullptr;
  for (int i = 0; i < record().player.behaviourCount(); ++i)
    if (record().player.behaviourAt(i)->className() == "AnimationEvents") events = record().player.behaviourAt(i);
  ASSERT_NE(events, nullptr);
  const kv::ClassInfo* cls = kv::findClass("AnimationEvents");
  ASSERT_NE(cls, nullptr);
  cls->operation("Steps")->call(*events, {});
  ASSERT_EQ(busy(), 1);
  const kv::Vec3 at = pool().pooledObjects[0].position(), player = record().player.position();
  EXPECT_FLOAT_EQ(at.x, player.x);
  EXPECT_FLOAT_EQ(at.z, player.z);
}

}  // namespace
}  // namespace playtest
