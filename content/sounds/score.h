// Writing music in beats: where a beat falls in the mix, and drum-machine patterns.
#pragma once
#include <cmath>
#include <cstddef>
#include <string_view>

#include "content/sounds/instruments.h"
#include "content/sounds/music.h"
#include "content/sounds/oscillators.h"

namespace engine::sounds {

class Score {
 public:
  Score(const Mix& mix, const LoopShape& shape) : framesPerBeat_(mix.sampleRate() * 60.0 / shape.beatsPerMinute), shape_(shape) {}

  std::size_t at(double beat) const { return std::size_t(std::llround(beat * framesPerBeat_)); }
  double seconds(double beats) const { return beats * 60.0 / shape_.beatsPerMinute; }
  int bars() const { return shape_.bars; }
  // A note `beats` long on MIDI key `key`.
  Note note(double beat, double beats, double key, float gain) const { return {at(beat), seconds(beats), midiHz(key), gain}; }

  // Runs `hit(beat, strength)` for every mark of a sixteen-steps-a-bar pattern, repeated over
  // every bar of the loop: 'X' full, 'x' 0.7, 'o' 0.45, anything else a rest.
  template <class Hit>
  void pattern(std::string_view steps, Hit hit) const {
    const double stepBeats = 0.25;
    const std::size_t total = std::size_t(shape_.bars) * 16;
    for (std::size_t i = 0; i < total; ++i) {
      const char mark = steps[i % steps.size()];
      const float strength = mark == 'X' ? 1.0f : mark == 'x' ? 0.7f : mark == 'o' ? 0.45f : 0.0f;
      if (strength > 0.0f) hit(double(i) * stepBeats, strength);
    }
  }

 private:
  double framesPerBeat_;
  LoopShape shape_;
};

// One note of a written-out line: start and length in beats, MIDI key.
struct Written {
  double beat;
  double beats;
  int key;
};

}  // namespace engine::sounds
