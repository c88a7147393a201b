// What the output sounds like: a played clip is heard, bus volumes in decibels, and sounds
// placed in the world pan to the side they are on.
#include <cmath>

#include "loopback_fixture.h"

namespace audio_test {
namespace {

using engine::audio::Bus;
using engine::audio::PlayRequest;
using engine::audio::Position;

using PlayedSound = Loopback;

TEST_F(PlayedSound, IsHeardWhilePlayingAndNothingIsHeardBefore) {
  const auto clip = add("tone", 1.0);
  ASSERT_TRUE(clip);
  EXPECT_EQ(render(0.05).peak(), 0.0f);
  const auto voice = output->play(clip, {});
  ASSERT_TRUE(voice);
  EXPECT_TRUE(output->isPlaying(voice));
  const Rendered heard = render(0.2);
  EXPECT_GT(heard.rms(0), 0.1);
  EXPECT_GT(heard.rms(1), 0.1);
  EXPECT_NEAR(heard.rms(0), heard.rms(1), 0.01) << "an unplaced sound is centred";
}

using BusVolume = Loopback;

// The level of a voice relative to the same voice with its bus at 0 dB.
TEST_F(BusVolume, FollowsTheSliderInDecibelsOnItsOwnBusOnly) {
  const auto clip = add("tone", 2.0);
  const struct {
    Bus bus;
    float decibels;
    double musicLevel;
    double effectsLevel;
  } cases[] = {
      {Bus::Music, 0.0f, 1.0, 1.0},    {Bus::Music, -6.0206f, 0.5, 1.0},  {Bus::Music, -20.0f, 0.1, 1.0},
      {Bus::Music, -80.0f, 0.0, 1.0},  {Bus::Effects, -80.0f, 1.0, 0.0},  {Bus::Effects, -40.0f, 1.0, 0.01},
      {Bus::Master, -80.0f, 0.0, 0.0}, {Bus::Master, -6.0206f, 0.5, 0.5},
  };
  const auto music = output->play(clip, {.bus = Bus::Music, .loop = true});
  output->setGain(music, 1.0f);
  const double full = render(0.1).rmsBoth();
  ASSERT_GT(full, 0.1);
  output->stop(music);
  for (const auto& c : cases) {
    output->setBusDecibels(Bus::Music, 0.0f);
    output->setBusDecibels(Bus::Effects, 0.0f);
    output->setBusDecibels(Bus::Master, 0.0f);
    const auto m = output->play(clip, {.bus = Bus::Music, .loop = true});
    render(0.02);
    // Set while the music already plays, as a slider moves under a sounding loop.
    output->setBusDecibels(c.bus, c.decibels);
    render(0.02);  // OpenAL glides gain changes over a few milliseconds
    const double musicLevel = render(0.1).rmsBoth() / full;
    output->stop(m);
    const auto e = output->play(clip, {.bus = Bus::Effects, .loop = true});
    render(0.02);
    const double effectsLevel = render(0.1).rmsBoth() / full;
    output->stop(e);
    const std::string where = "bus " + std::to_string(int(c.bus)) + " at " + std::to_string(c.decibels) + " dB";
    if (c.musicLevel == 0.0) {
      EXPECT_EQ(musicLevel, 0.0) << where;
    } else {
      EXPECT_NEAR(musicLevel, c.musicLevel, 0.02 * c.musicLevel + 0.001) << where;
    }
    if (c.effectsLevel == 0.0) {
      EXPECT_EQ(effectsLevel, 0.0) << where;
    } else {
      EXPECT_NEAR(effectsLevel, c.effectsLevel, 0.02 * c.effectsLevel + 0.001) << where;
    }
  }
}

TEST_F(BusVolume, VoiceGainMultipliesWithItsBus) {
  const auto clip = add("tone", 2.0);
  const auto voice = output->play(clip, {.bus = Bus::Effects, .loop = true});
  render(0.02);
  const double full = render(0.1).rmsBoth();
  output->setBusDecibels(Bus::Effects, -6.0206f);
  output->setGain(voice, 0.5f);
  render(0.02);
  EXPECT_NEAR(render(0.1).rmsBoth() / full, 0.25, 0.01);
}

using PlacedSound = Loopback;

TEST_F(PlacedSound, IsLouderInTheEarOnItsSide) {
  const auto clip = add("tone", 2.0);
  const Position east{5.0f, 0.0f, 0.0f}, west{-5.0f, 0.0f, 0.0f};
  const Position north{0.0f, 0.0f, -1.0f}, south{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
  const struct {
    Position source;
    Position facing;
    int louder;  // 0 left, 1 right
  } cases[] = {
      {east, north, 1},  // facing the default way, east is to the right
      {west, north, 0},
      {east, south, 0},  // turned round, east is behind the left shoulder
      {west, south, 1},
  };
  for (const auto& c : cases) {
    output->setListener({}, c.facing, up);
    const auto voice = output->play(clip, {.positioned = true, .position = c.source});
    render(0.02);
    const Rendered heard = render(0.1);
    output->stop(voice);
    const double louder = heard.rms(c.louder), quieter = heard.rms(1 - c.louder);
    EXPECT_GT(louder, 0.05);
    EXPECT_GT(louder, 2.0 * quieter) << "source x " << c.source.x << ", facing z " << c.facing.z;
  }
}

TEST_F(PlacedSound, FadesWithDistanceBeyondItsReferenceDistance) {
  const auto clip = add("tone", 2.0);
  const auto near = output->play(clip, {.positioned = true, .position = {0, 0, -4}, .referenceDistance = 8.0f});
  render(0.02);
  const double inside = render(0.1).rmsBoth();
  output->setPosition(near, {0, 0, -32});
  render(0.02);
  const double far = render(0.1).rmsBoth();
  EXPECT_GT(inside, 0.1);
  EXPECT_NEAR(far / inside, 0.25, 0.02) << "inverse distance: 8 m / 32 m";
}

}  // namespace
}  // namespace audio_test
