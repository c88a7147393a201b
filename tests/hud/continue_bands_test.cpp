// Continue into the next level in place: the music band and the late power-up buttons, for
// levels far beyond the ones that ship, in a scene of 35 empty levels.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/audio.h"
#include "play_fixture.h"

namespace {

struct BandCase {
  int won;           // the level just won
  int musicBand;     // musicLevels entry heard in the next level
  bool slowDown;     // 7/0 shown
  bool eagleVision;  // child 0 shown
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << "won level " << c.won; }

class ContinueBands : public hudtest::PlayFixture, public ::testing::WithParamInterface<BandCase> {
 protected:
  void SetUp() override {
    f.app.online = false;  // no interstitial in the way
    launch(35, GetParam().won);
  }
};

TEST_P(ContinueBands, NextLevelGetsItsBandsMusicAndButtons) {
  const BandCase c = GetParam();
  s.gm->CheckpointIndex = c.won + 1;  // the goal contact has raised it
  s.gui->Continue();

  const kv::AudioPlayer music = s.gm->object().get<kv::AudioPlayer>();
  EXPECT_EQ(music.clip(), s.gm->musicLevels[static_cast<std::size_t>(c.musicBand)]);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(s.hud.child(7).child(0).activeSelf(), c.slowDown);
  EXPECT_EQ(s.hud.child(0).activeSelf(), c.eagleVision);
  EXPECT_TRUE(s.levels.child(c.won + 1).activeSelf());
  EXPECT_FALSE(s.levels.child(c.won).activeSelf());
  EXPECT_FLOAT_EQ(s.player.position().z, 2.0f * static_cast<float>(c.won + 1));
}

INSTANTIATE_TEST_SUITE_P(Bands, ContinueBands,
                         ::testing::Values(BandCase{0, 0, false, false}, BandCase{8, 0, false, false},
                                           BandCase{9, 1, false, false}, BandCase{18, 1, false, false},
                                           BandCase{19, 2, true, false}, BandCase{28, 2, true, false},
                                           BandCase{29, 3, true, true}, BandCase{31, 3, true, true}),
                         [](const auto& info) { return "won" + std::to_string(info.param.won); });

}  // namespace
