// The game's own clips through the real output: each uploads and is heard, and a music loop
// goes round its loop point without a break.
#include <algorithm>
#include <cmath>

#include "content/sounds/sounds.h"
#include "loopback_fixture.h"

namespace audio_test {
namespace {

using engine::audio::Bus;

using GameSounds = Loopback;

TEST_F(GameSounds, EveryClipUploadsAndIsHeard) {
  for (const auto& [name, seconds] : engine::sounds::catalogue()) {
    const engine::sounds::Pcm& pcm = engine::sounds::get(name);
    const auto clip = output->addClip(name, {pcm.samples, pcm.sampleRate});
    ASSERT_TRUE(clip) << name;
    const auto voice = output->play(clip, {.bus = engine::sounds::isMusic(name) ? Bus::Music : Bus::Effects});
    const Rendered heard = render(std::min(0.6, double(seconds)));
    output->stop(voice);
    EXPECT_GT(heard.peak(), 0.05f) << name;
    EXPECT_LT(heard.peak(), 1.0f) << name;
  }
  EXPECT_TRUE(logLines.empty());
}

// Past its end, a looping music clip is heard from its start again at once: what comes out just
// after the loop point matches the clip's first fifth of a second.
TEST_F(GameSounds, MusicLoopGoesRoundToItsStartWithoutABreak) {
  const engine::sounds::Pcm& pcm = engine::sounds::get("music_0");
  ASSERT_EQ(kRate % pcm.sampleRate, 0);
  const int upsample = kRate / pcm.sampleRate;
  const auto clip = output->addClip("music_0", {pcm.samples, pcm.sampleRate});
  const auto voice = output->play(clip, {.bus = Bus::Music, .loop = true});
  const int loopFrames = int(pcm.samples.size()) * upsample;
  const int lead = kRate / 4;
  render(double(loopFrames - lead) / kRate);
  const Rendered around = render(0.5);
  EXPECT_TRUE(output->isPlaying(voice));

  const int span = kRate / 5;
  const auto heard = [&](int frame) { return double(around.interleaved[2 * std::size_t(frame)]); };
  const auto clipAt = [&](int frame) {  // the clip at the output's rate, by linear interpolation
    const int i = frame / upsample;
    const double t = double(frame % upsample) / upsample;
    return (1.0 - t) * pcm.samples[std::size_t(i)] + t * pcm.samples[std::size_t(i + 1)];
  };
  double best = -1.0;
  for (int lag = -16; lag <= 16; ++lag) {  // the resampler may delay by a few frames
    double cross = 0.0, heardEnergy = 0.0, clipEnergy = 0.0;
    for (int f = 0; f < span; ++f) {
      const double h = heard(lead + f + lag), c = clipAt(f);
      cross += h * c;
      heardEnergy += h * h;
      clipEnergy += c * c;
    }
    best = std::max(best, cross / std::sqrt(heardEnergy * clipEnergy + 1e-30));
  }
  EXPECT_GT(best, 0.98) << "after the loop point the output is not the clip's start";
}

}  // namespace
}  // namespace audio_test
