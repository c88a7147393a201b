// The saved volumes at the HUD's start: the slider limits a stored value to its range and the
// mixer gets the slider's value, not the stored one; an absent key gives 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../core/fixture.h"
#include "hud/GUIevents.h"
#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {

struct VolumeCase {
  std::optional<float> stored;  // "music", absent when empty
  float heard;                  // what reaches "MyExposedParam"
};

class SavedVolumes : public ::testing::TestWithParam<VolumeCase> {
 protected:
  testing_support::EngineFixture f;
};

TEST_P(SavedVolumes, ReachTheMixerAsTheSliderLimitsThem) {
  kv::registerClass<GUIevents>();
  if (GetParam().stored) f.prefs.storeFloat("music", *GetParam().stored);
  kv::AudioMixer music;
  kv::Slider slider;
  f.launch([&] {
    music = kv::AudioMixer::named("Music");
    music.expose("MyExposedParam", -40);  // anything but what the start-up writes
    kv::AudioMixer::named("SFX").expose("VolumeSFX", -40);
    const kv::Object hud = kv::createObject("UI");
    GUIevents& gui = hud.addBehaviour<GUIevents>();
    slider = kv::createObject("music", hud).add<kv::Slider>();
    slider.setRange(-80, 0);
    kv::Binding change{hud, "GUIevents", "ChangeVolumeMusic"};
    change.arg = kv::Binding::Arg::EventValue;
    slider.bind(change);
    gui.musicSlider = slider;
    gui.SFXSlider = kv::createObject("sfx", hud).add<kv::Slider>();
    gui.audio = music;
    gui.sfx = kv::AudioMixer::named("SFX");
  });
  f.frames(1);
  EXPECT_FLOAT_EQ(slider.value(), GetParam().heard);
  EXPECT_FLOAT_EQ(music.getFloat("MyExposedParam"), GetParam().heard);

  slider.setValue(-25);  // the player drags it
  EXPECT_FLOAT_EQ(music.getFloat("MyExposedParam"), -25);
}

INSTANTIATE_TEST_SUITE_P(Stored, SavedVolumes,
                         ::testing::Values(VolumeCase{std::nullopt, 0}, VolumeCase{-30, -30}, VolumeCase{12, 0},
                                           VolumeCase{-300, -80}),
                         [](const auto& info) {
                           const auto& s = info.param.stored;
                           return !s         ? std::string("absent")
                                  : *s > 0   ? std::string("aboveRange")
                                  : *s < -80 ? std::string("belowRange")
                                             : std::string("inRange");
                         });

}  // namespace
