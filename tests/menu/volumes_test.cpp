// The volume sliders drive the mixers' exposed parameters; only a save stores them.
#include <gtest/gtest.h>

#include "menu_game.h"
#include "platform/audio.h"

namespace {

using menutest::MenuGame;

// Starts the menu on a chosen store and reads the mixers back by name, covering stored values, an
// empty store and slider moves. The two volumes differ here, so swapped keys or mixers would fail.
TEST(MenuVolumes, StartAppliesTheStoredVolumesToBothMixers) {
  MenuGame game({{"music", -20.0f}, {"SFX", -7.5f}});
  ASSERT_TRUE(UIManager::instance);
  EXPECT_FLOAT_EQ(kv::AudioMixer::named("Music").getFloat("MyExposedParam"), -20.0f);
  EXPECT_FLOAT_EQ(kv::AudioMixer::named("SFX").getFloat("VolumeSFX"), -7.5f);
  EXPECT_FLOAT_EQ(game.menu().musicSlider.value(), -20.0f);
}

// Full volume is 0 dB, the top of the scale and not silence. The start itself must create both
// keys, without a save.
TEST(MenuVolumes, EmptyStoreGivesFullVolumeAndStoresIt) {
  MenuGame game({});
  ASSERT_TRUE(UIManager::instance);
  EXPECT_FLOAT_EQ(kv::AudioMixer::named("Music").getFloat("MyExposedParam"), 0.0f);
  EXPECT_FLOAT_EQ(kv::AudioMixer::named("SFX").getFloat("VolumeSFX"), 0.0f);
  EXPECT_TRUE(game.prefs().contains("music"));
  EXPECT_TRUE(game.prefs().contains("SFX"));
}

TEST(MenuVolumes, SlidingChangesTheMixerAndOnlyASaveStoresIt) {
  MenuGame game({});
  ASSERT_TRUE(UIManager::instance);
  UIManager& menu = game.menu();
  menu.musicSlider.setValue(-30);
  // Mixer and store must both receive the limited value, -80, and not the -95 asked for.
  menu.SFXSlider.setValue(-95);  // the slider stops at -80 dB
  EXPECT_FLOAT_EQ(kv::AudioMixer::named("Music").getFloat("MyExposedParam"), -30.0f);
  EXPECT_FLOAT_EQ(kv::AudioMixer::named("SFX").getFloat("VolumeSFX"), -80.0f);
  EXPECT_FLOAT_EQ(game.prefs().loadFloat("music"), 0.0f);
  menu.SaveVolumes();
  EXPECT_FLOAT_EQ(game.prefs().loadFloat("music"), -30.0f);
  EXPECT_FLOAT_EQ(game.prefs().loadFloat("SFX"), -80.0f);
}

}  // namespace
