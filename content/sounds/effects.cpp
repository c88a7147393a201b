#include "content/sounds/effects.h"

#include <algorithm>
#include <cmath>

#include "content/sounds/envelope.h"
#include "content/sounds/instruments.h"
#include "content/sounds/oscillators.h"

namespace engine::sounds {
namespace {

// Noise through a low-pass whose cutoff glides from `fromHz` to `toHz`: scuffs, rumbles, blasts.
void filteredNoise(Mix& mix, std::size_t start, float gain, double attack, double release, float fromHz, float toHz,
                   double glideSeconds, std::uint32_t seed) {
  const NoteKey key{"filtered noise", {attack, release, fromHz, toHz, glideSeconds, double(seed)}};
  mix.stamp(start, gain, key, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, attack, 0.0, release);
    Noise noise(seed);
    LowPass tone, steeper;  // two poles: the glide is heard as the blast closing down
    const float glide = float(std::pow(double(toHz) / fromHz, 1.0 / std::max(1.0, glideSeconds * rate)));
    float cutoff = fromHz;
    out.resize(envelope.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
      if ((i & 15) == 0) {
        tone.setCutoff(cutoff, rate);
        steeper.setCutoff(cutoff, rate);
      }
      out[i] = envelope.next() * steeper(tone(noise()));
      if (cutoff > toHz) cutoff *= glide;
    }
  });
}

}  // namespace

// Soft and short: it sounds at every footfall, so it must never tire the ear.
void footstep(Mix& mix) {
  tom(mix, 0, 82.0, 0.9f, 0.07);
  filteredNoise(mix, 0, 0.5f, 0.002, 0.05, 2600.0f, 700.0f, 0.04, 0x57e9u);
  filteredNoise(mix, mix.framesFor(0.012), 0.2f, 0.001, 0.03, 5000.0f, 2000.0f, 0.03, 0x57eau);
  mix.fadeOut(0.01);
}

// Two bright blips, the second a fourth higher and ringing.
void coin(Mix& mix) {
  pluck(mix, {0, 0.0, 987.77, 0.7f}, 0.09, 1.0f);
  pluck(mix, {mix.framesFor(0.07), 0.0, 1318.51, 1.0f}, 0.38, 0.9f);
  bell(mix, {mix.framesFor(0.07), 0.0, 2637.02, 0.18f}, 0.3, 2.0f, 1.2f);
  mix.fadeOut(0.01);
}

// A rising glassy arpeggio over a soft swell: the level lights up.
void lightPickup(Mix& mix) {
  const double arpeggio[] = {1046.50, 1318.51, 1567.98, 2093.00};
  for (int i = 0; i < 4; ++i) {
    bell(mix, {mix.framesFor(0.06 * i), 0.0, arpeggio[i], 0.55f + 0.1f * i}, 0.6, 2.0f, 1.6f);
  }
  const double swell[] = {523.25, 659.26, 783.99};
  pad(mix, {0, 0.22, 0.0, 0.22f}, swell, 0.06, 0.45, 2600.0f, 8.0f);
  mix.echo(0.09, 0.3f, 2);
  mix.fadeOut(0.02);
}

// A slow, sighing descent that settles on a low bell.
void gameOver(Mix& mix) {
  const double line[] = {392.00, 369.99, 349.23, 329.63};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    lead(mix, {mix.framesFor(0.3 * i), last ? 0.5 : 0.22, line[i], 0.5f}, 1400.0f, 0.03, last ? 0.35 : 0.08, last ? 30.0f : 0.0f);
  }
  bell(mix, {mix.framesFor(0.9), 0.0, 130.81, 0.5f}, 0.8, 1.41f, 1.0f);
  const double low[] = {164.81};
  pad(mix, {mix.framesFor(0.9), 0.4, 0.0, 0.25f}, low, 0.1, 0.35, 700.0f, 6.0f);
  mix.fadeOut(0.03);
}

// A quick climb to a held major chord, with a drum hit and sparkle on the landing.
void victory(Mix& mix) {
  const double climb[] = {523.25, 659.26, 783.99};
  for (int i = 0; i < 3; ++i) pluck(mix, {mix.framesFor(0.11 * i), 0.0, climb[i], 0.6f}, 0.25, 1.0f);
  const std::size_t landing = mix.framesFor(0.34);
  for (double hz : {523.25, 659.26, 783.99, 1046.50}) {
    lead(mix, {landing, 0.85, hz, 0.28f}, 3200.0f, 0.02, 0.45, 12.0f);
  }
  bell(mix, {landing, 0.0, 2093.00, 0.3f}, 0.9, 2.0f, 1.5f);
  bell(mix, {landing + mix.framesFor(0.12), 0.0, 2637.02, 0.22f}, 0.8, 2.0f, 1.5f);
  tom(mix, landing, 98.0, 0.7f, 0.5);
  kick(mix, landing, 0.6f);
  mix.fadeOut(0.03);
}

// A thud and a tone that falls away.
void death(Mix& mix) {
  mix.stamp(0, 0.6f, {"falling tone", {}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.003, 0.1, 0.6);
    LowPass tone;
    // The pitch falls from 520 Hz to 70 Hz over 0.6 s, then stays.
    const double fall = std::pow(70.0 / 520.0, 1.0 / (0.6 * rate));
    double hz = 520.0;
    std::uint32_t phase = 0;
    out.resize(envelope.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
      if ((i & 31) == 0) tone.setCutoff(float(hz * 4.0), rate);
      const auto step = std::uint32_t(hz / rate * kTurn);
      out[i] = envelope.next() * tone(saw(phase, step));
      phase += step;
      hz = std::max(70.0, hz * fall);
    }
  });
  tom(mix, 0, 65.0, 0.9f, 0.35);
  filteredNoise(mix, 0, 0.6f, 0.001, 0.12, 4000.0f, 600.0f, 0.1, 0xdea7u);
  mix.fadeOut(0.03);
}

// A crack, a deep boom and a rumble that darkens as it dies.
void explosion(Mix& mix) {
  filteredNoise(mix, 0, 1.0f, 0.002, 1.4, 7000.0f, 160.0f, 1.1, 0xb00au);
  filteredNoise(mix, 0, 0.6f, 0.0005, 0.05, 12000.0f, 6000.0f, 0.05, 0xb00bu);
  tom(mix, 0, 48.0, 1.2f, 0.7);
  kick(mix, 0, 0.8f);
  mix.saturate(2.0f);
  mix.fadeOut(0.05);
}

}  // namespace engine::sounds
