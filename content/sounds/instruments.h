// The synth voices the effects and the music are played on. Each adds one note into a mix.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "content/sounds/mix.h"

namespace engine::sounds {

struct Note {
  std::size_t start = 0;  // first frame
  double seconds = 0.25;  // how long the note is held, before its release
  double hz = 440.0;
  float gain = 1.0f;
};

// A struck string: a sine whose bright overtones fade faster than the note.
void pluck(Mix& mix, const Note& note, double decaySeconds, float brightness);
// A glassy FM bell; `ratio` sets the colour, `index` the brightness of the strike.
void bell(Mix& mix, const Note& note, double decaySeconds, float ratio, float index);
// A soft sustained chord: two detuned saws per key, all through one low-pass. `note.hz` is unused;
// the keys are given in hertz, and zeros are skipped.
void pad(Mix& mix, const Note& note, std::span<const double> keysHz, double attack, double release, float cutoffHz,
         float detuneCents);
// A round bass: saw plus sub-octave sine, its filter opening on each note and closing again.
void bass(Mix& mix, const Note& note, float cutoffHz, double release);
// A singing lead: saw through a low-pass, with vibrato that sets in after the attack.
void lead(Mix& mix, const Note& note, float cutoffHz, double attack, double release, float vibratoCents);

void kick(Mix& mix, std::size_t start, float gain);
void snare(Mix& mix, std::size_t start, float gain);
void hat(Mix& mix, std::size_t start, float gain, double decaySeconds);
// A tuned drum (toms, timpani): its pitch sags just after the hit.
void tom(Mix& mix, std::size_t start, double hz, float gain, double decaySeconds);

}  // namespace engine::sounds
