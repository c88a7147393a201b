// What the phone's shell is told of the game: play or menu, effects on or off, and one moment
// for each death and each win, read from the real game headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/play_moments.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "play_session.h"

namespace {

class PlayMomentsTest : public playtest::PlaySession {
 protected:
  // Attached before the scene's first frame, as a host attaches it.
  void watch() {
    moments_ = std::make_unique<engine::bridge::PlayMoments>(
        game().engine(),
        engine::bridge::PlayMomentsListener{
            [this](bool on) { said.push_back(on ? "play" : "menu"); },
            [this](bool on) { said.push_back(on ? "sound on" : "sound off"); },
            [this](engine::bridge::PlayMoment m) { said.push_back(m == engine::bridge::PlayMoment::Death ? "death" : "win"); },
        });
    game().engine().addSystem(moments_.get());
  }
  kv::Animator character() { return record().player.find<kv::Animator>(); }

  std::vector<std::string> said;

 private:
  std::unique_ptr<engine::bridge::PlayMoments> moments_;
};

using Said = std::vector<std::string>;

TEST_F(PlayMomentsTest, TellsMenuAndPlayAsTheyChange) {
  launch();
  watch();
  frames(3);
  EXPECT_EQ(said, (Said{"menu", "sound on"}));
  enterPlay(1);
  frames(3);
  EXPECT_EQ(said, (Said{"menu", "sound on", "play"}));
  kv::loadScene(0);  // every way out of play reloads the scene into the menu
  frames(3);
  EXPECT_EQ(said, (Said{"menu", "sound on", "play", "menu"}));
}

TEST_F(PlayMomentsTest, OneMomentForEachDeathAndWin) {
  launch();
  watch();
  enterPlay(1);
  frames(2);
  said.clear();
  // What the contact rules do on a death, a revive, a second death and the goal.
  character().setTrigger("death");
  frames(30);
  EXPECT_EQ(said, (Said{"death"}));
  character().setTrigger("Revive");
  frames(5);
  character().setTrigger("death");
  frames(5);
  character().setTrigger("Revive");
  frames(5);
  character().setBool("Win", true);
  frames(30);
  EXPECT_EQ(said, (Said{"death", "death", "win"}));
}

TEST_F(PlayMomentsTest, TheMenusCharacterIsNoMoment) {
  launch();
  watch();
  frames(60);
  for (const std::string& s : said) EXPECT_TRUE(s != "death" && s != "win") << s;
}

TEST_F(PlayMomentsTest, EffectsAtTheSlidersFloorAreOff) {
  launch();
  watch();
  frames(1);
  const kv::AudioMixer sfx = kv::AudioMixer::named("SFX");
  sfx.setFloat("VolumeSFX", -80);
  frames(1);
  sfx.setFloat("VolumeSFX", -79.5f);
  frames(1);
  EXPECT_EQ(said, (Said{"menu", "sound on", "sound off", "sound on"}));
}

}  // namespace
