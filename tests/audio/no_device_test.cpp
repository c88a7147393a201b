// A machine with no sound card: one log line, then silence, and the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace {

using engine::audio::AudioOutput;
using engine::audio::Bus;

// Needs an output without a device: addClip gives a false id, play then gives a false voice, and
// the calls after it run on that voice.
void exerciseEverything(AudioOutput& output) {
  const std::vector<std::int16_t> samples(4410, 1000);
  const auto clip = output.addClip("tone", {samples, 44100});
  EXPECT_FALSE(clip);
  EXPECT_FALSE(output.clip("tone"));
  const auto voice = output.play(clip, {.loop = true});
  EXPECT_FALSE(voice);
  // A nonzero id made by hand is refused as well, so the result does not rest on addClip having
  // failed.
  EXPECT_FALSE(output.play(engine::audio::ClipId{1}, {}));
  output.setGain(voice, 0.5f);
  output.setPosition(voice, {1, 2, 3});
  output.setLooping(voice, false);
  output.pause(voice);
  output.resume(voice);
  output.stop(voice);
  EXPECT_FALSE(output.isPlaying(voice));
  EXPECT_FALSE(output.isPaused(voice));
  output.setFrozen(true);
  output.setFrozen(false);
  output.setListener({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  for (Bus bus : {Bus::Master, Bus::Music, Bus::Effects}) output.setBusDecibels(bus, -10.0f);
  // The 7 is a marker: finding it still in frame[0] shows that render returned false without
  // writing silence there.
  float frame[2] = {7.0f, 7.0f};
  EXPECT_FALSE(output.render(frame, 1));
  EXPECT_EQ(frame[0], 7.0f);
}

TEST(NoSoundDevice, LogsOneLineThenEveryCallIsASilentNoOp) {
  std::vector<std::string> lines;
  // The sink holds lines by reference, so lines is declared first and outlives the output.
  const auto output = AudioOutput::open([&](std::string_view line) { lines.emplace_back(line); }, "karvelo test: no such device");
  ASSERT_NE(output, nullptr);
  EXPECT_FALSE(output->hasDevice());
  // Stops the test on a wrong count, since lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no such device"), std::string::npos) << lines[0];
  exerciseEverything(*output);
  EXPECT_EQ(lines.size(), 1u) << "calls after the failure log nothing more";
}

TEST(NoSoundDevice, SilentOutputDoesNothing) {
  const auto output = AudioOutput::silent();
  EXPECT_FALSE(output->hasDevice());
  exerciseEverything(*output);
}

TEST(NoSoundDevice, AnOpenWithoutALogSinkStillFailsQuietly) {
  // The failed open has a message to report but a null sink, so calling the sink unchecked would
  // break here.
  const auto output = AudioOutput::open(nullptr, "karvelo test: no such device");
  EXPECT_FALSE(output->hasDevice());
  exerciseEverything(*output);
}

}  // namespace
