// The life of a voice: looping, stopping, pausing, the game-time freeze, the pool running out,
// and handles outliving their sound.
#include "loopback_fixture.h"

namespace audio_test {
namespace {

using engine::audio::AudioOutput;
using engine::audio::Bus;
using engine::audio::ClipId;
using engine::audio::Voice;

using VoiceLife = Loopback;

// The loop is stopped before the one-shot starts, because the closing silence check listens to the
// whole mix and a sounding loop would fail it.
TEST_F(VoiceLife, LoopingClipKeepsSoundingPastItsLengthAndAOneShotEnds) {
  const auto clip = add("short", 0.25);
  const auto looping = output->play(clip, {.bus = Bus::Music, .loop = true});
  render(1.0);
  EXPECT_TRUE(output->isPlaying(looping));
  EXPECT_GT(render(0.1).rmsBoth(), 0.1) << "four lengths in, the loop still sounds";
  output->stop(looping);

  const auto once = output->play(clip, {});
  // 0.3 s runs just past the 0.25 s clip, so the voice has to end by itself with no stop call.
  render(0.3);
  EXPECT_FALSE(output->isPlaying(once));
  EXPECT_EQ(render(0.1).peak(), 0.0f);
}

TEST_F(VoiceLife, StopEndsTheSoundAtOnce) {
  const auto clip = add("tone", 2.0);
  const auto voice = output->play(clip, {.loop = true});
  render(0.1);
  output->stop(voice);
  // Checked before anything more is rendered: the handle reports stopped straight away, while the
  // audible tail gets its 10 ms afterwards. A stopped voice is neither playing nor paused.
  EXPECT_FALSE(output->isPlaying(voice));
  EXPECT_FALSE(output->isPaused(voice));
  render(0.01);  // the mixer's short fade-out
  EXPECT_EQ(render(0.1).peak(), 0.0f);
}

TEST_F(VoiceLife, PauseHoldsThePlaceAndResumeCarriesOn) {
  const auto clip = add("short", 0.3);
  const auto voice = output->play(clip, {});
  // Uses up 0.2 s of the 0.3 s clip, leaving 0.1 s to be heard after the resume.
  render(0.2);
  output->pause(voice);
  EXPECT_TRUE(output->isPaused(voice));
  EXPECT_FALSE(output->isPlaying(voice));
  render(0.01);
  // Half a second is longer than the 0.1 s left, so a voice that kept advancing silently while
  // paused would have nothing to play on resume.
  EXPECT_EQ(render(0.5).peak(), 0.0f);
  output->resume(voice);
  EXPECT_TRUE(output->isPlaying(voice));
  EXPECT_GT(render(0.05).rmsBoth(), 0.1);
  render(0.1);
  EXPECT_FALSE(output->isPlaying(voice)) << "0.2 s before the pause and 0.15 s after finish a 0.3 s clip";
}

TEST_F(VoiceLife, FreezeHoldsEverySoundAndThawCarriesOn) {
  const auto clip = add("short", 0.3);
  const auto before = output->play(clip, {});
  const auto pausedOnItsOwn = output->play(clip, {});
  render(0.1);
  // Paused before the freeze so that the two kinds of hold overlap: the thaw must release only
  // what the freeze held, and this voice has to stay paused after it.
  output->pause(pausedOnItsOwn);
  output->setFrozen(true);
  const auto during = output->play(clip, {});
  render(0.01);
  EXPECT_EQ(render(1.0).peak(), 0.0f);
  // A frozen sound still counts as playing: its player is not handed back while time stands still.
  EXPECT_TRUE(output->isPlaying(before));
  EXPECT_TRUE(output->isPlaying(during));
  EXPECT_TRUE(output->isPaused(pausedOnItsOwn));

  output->setFrozen(false);
  EXPECT_GT(render(0.05).rmsBoth(), 0.1);
  // Since the thaw 0.25 s has now been rendered. The voice begun in the freeze still has 0.05 s of
  // its 0.3 s left, and the last render below carries it past its end.
  render(0.2);
  EXPECT_FALSE(output->isPlaying(before)) << "0.1 s before the freeze and 0.25 s after";
  EXPECT_TRUE(output->isPlaying(during)) << "started in the freeze, it begins at the thaw";
  EXPECT_TRUE(output->isPaused(pausedOnItsOwn));
  render(0.1);
  EXPECT_FALSE(output->isPlaying(during));
}

TEST_F(VoiceLife, SoundThatEndedBeforeAFreezeIsNotStartedAgainByTheThaw) {
  const auto clip = add("short", 0.1);
  const auto voice = output->play(clip, {});
  render(0.3);
  // Freezing and thawing back to back leaves the ended voice as the only thing the thaw could
  // wrongly restart.
  output->setFrozen(true);
  output->setFrozen(false);
  EXPECT_FALSE(output->isPlaying(voice));
  EXPECT_EQ(render(0.1).peak(), 0.0f);
}

using VoicePool = Loopback;

TEST_F(VoicePool, WhenFullTheOldestOneShotMakesWayButLoopsAreKept) {
  const auto clip = add("tone", 2.0);
  const auto music = output->play(clip, {.bus = Bus::Music, .loop = true});
  std::vector<Voice> shots;
  // Counting from 1 leaves room for the music, so the pool is exactly full before the extra sound.
  // The music is the oldest voice of all, which shows that looping protects it and not its age.
  // Nothing is rendered here, so no one-shot can run out by itself.
  for (int i = 1; i < AudioOutput::kVoiceCount; ++i) shots.push_back(output->play(clip, {}));
  const auto extra = output->play(clip, {});
  ASSERT_TRUE(extra);
  EXPECT_TRUE(output->isPlaying(music));
  EXPECT_FALSE(output->isPlaying(shots.front())) << "the oldest one-shot gave up its voice";
  output->stop(shots.front());  // through a stale handle: must not touch the new sound
  EXPECT_TRUE(output->isPlaying(extra));
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_TRUE(output->isPlaying(shots[i])) << i;
}

TEST_F(VoicePool, WhenEveryVoiceLoopsANewSoundIsSkipped) {
  const auto clip = add("tone", 1.0);
  std::vector<Voice> loops;
  for (int i = 0; i < AudioOutput::kVoiceCount; ++i) loops.push_back(output->play(clip, {.loop = true}));
  // With no one-shot to give way, play returns an empty handle and leaves the loops as they were.
  EXPECT_FALSE(output->play(clip, {}));
  for (const Voice& v : loops) EXPECT_TRUE(output->isPlaying(v));
}

TEST_F(VoicePool, AnEndedVoiceIsReusedAndItsOldHandleGoesDead) {
  const auto clip = add("short", 0.05);
  const auto first = output->play(clip, {});
  render(0.1);
  ASSERT_FALSE(output->isPlaying(first));
  const auto second = output->play(clip, {.loop = true});
  EXPECT_NE(first, second);
  // All three calls use the dead handle. If one reached the new loop, the stop or pause would show
  // in isPlaying and the zero gain in the rendered level, so both are checked.
  output->stop(first);
  output->pause(first);
  output->setGain(first, 0.0f);
  EXPECT_TRUE(output->isPlaying(second));
  EXPECT_GT(render(0.05).rmsBoth(), 0.1);
}

using Clips = Loopback;

TEST_F(Clips, AreUploadedOncePerNameAndFoundByName) {
  const auto a = add("a", 0.1);
  const auto b = add("b", 0.1);
  EXPECT_TRUE(a);
  EXPECT_NE(a, b);
  // The name alone decides: a second add under "a" returns the first id even though the length
  // differs.
  EXPECT_EQ(add("a", 0.5), a);
  EXPECT_EQ(output->clip("b"), b);
  EXPECT_FALSE(output->clip("c"));
  // An empty id and an id that was never given out both yield no voice, and neither writes a log
  // line.
  EXPECT_FALSE(output->play(ClipId{}, {}));
  EXPECT_FALSE(output->play(ClipId{99}, {}));
  EXPECT_TRUE(logLines.empty());
}

}  // namespace
}  // namespace audio_test
