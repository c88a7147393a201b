/*
 * Renders notes and drum hits sample by sample into a buffer that Mix::stamp hands to each
 * callback. The key passed with it holds the instrument's name and every argument the callback
 * reads, so a new argument that shapes the sound belongs there too; start and gain stay outside.
 * An Envelope sets the buffer's length and must be advanced once per frame to stay in step.
 * Oscillators run on 32-bit phases that wrap by unsigned overflow, and the noise seeds are fixed.
 */
#include "content/sounds/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/sounds/envelope.h"
#include "content/sounds/oscillators.h"

namespace engine::sounds {

void pluck(Mix& mix, const Note& note, double decaySeconds, float brightness) {
  mix.stamp(note.start, note.gain, {"pluck", {note.hz, decaySeconds, brightness}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.004, 0.0, decaySeconds);
    // The overtones fade three times as fast as the note: with a decay of 0.09 s they are 60 dB
    // down after 0.03 s, leaving a nearly pure sine.
    const float overtoneFade = fadeFactor(decaySeconds / 3.0, rate);
    const std::uint32_t step = phaseStep(note.hz, rate);
    std::uint32_t phase = 0;
    float overtones = brightness;
    out.resize(envelope.frames());
    for (float& sample : out) {
      // One counter serves all three sines: overflow in 2u * phase or 3u * phase drops whole
      // turns, so the angle stays right.
      const float tone = sine(phase) + overtones * (0.5f * sine(2u * phase) + 0.25f * sine(3u * phase));
      sample = envelope.next() * tone;
      overtones *= overtoneFade;
      phase += step;
    }
  });
}

void bell(Mix& mix, const Note& note, double decaySeconds, float ratio, float index) {
  mix.stamp(note.start, note.gain, {"bell", {note.hz, decaySeconds, ratio, index}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.002, 0.0, decaySeconds);
    // The modulation dies in a quarter of the decay, so a 0.8 s bell is bright for under 0.2 s and
    // then rings almost as a plain sine.
    const float strikeFade = fadeFactor(decaySeconds / 4.0, rate);
    const std::uint32_t carrierStep = phaseStep(note.hz, rate);
    const std::uint32_t modulatorStep = phaseStep(note.hz * ratio, rate);
    // Phase modulation in turns: `index` radians of swing at the strike.
    const float swing = float(index / (2.0 * std::numbers::pi) * kTurn);
    std::uint32_t carrier = 0, modulator = 0;
    float strike = 1.0f;
    out.resize(envelope.frames());
    for (float& sample : out) {
      // The swing is negative for half of each modulator turn. Converting a negative float
      // straight to unsigned is undefined, so it goes through int64, whose conversion wraps and
      // moves the phase backwards.
      const auto offset = std::uint32_t(std::int64_t(swing * strike * sine(modulator)));
      sample = envelope.next() * sine(carrier + offset);
      strike *= strikeFade;
      carrier += carrierStep;
      modulator += modulatorStep;
    }
  });
}

// Plays a chord from `keysHz`; note.hz is not read. Keys past the fourth are dropped, and unused
// places stay 0, which the voice loop skips.
void pad(Mix& mix, const Note& note, std::span<const double> keysHz, double attack, double release, float cutoffHz,
         float detuneCents) {
  constexpr std::size_t kMostKeys = 4;
  std::array<double, kMostKeys> keys{};
  std::copy_n(keysHz.begin(), std::min(keysHz.size(), kMostKeys), keys.begin());
  const NoteKey key{"pad", {keys[0], keys[1], keys[2], keys[3], note.seconds, attack, release, cutoffHz, detuneCents}};
  mix.stamp(note.start, note.gain, key, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, attack, note.seconds, release);
    // Each key becomes two saws, one above and one below its pitch. At 8 cents the ratio is about
    // 1.0046, so 523.25 Hz gives about 525.7 and 520.8 Hz, which beat slowly against each other.
    const double detune = std::exp2(detuneCents / 1200.0);
    std::array<std::uint32_t, 2 * kMostKeys> steps{}, phases{};
    std::size_t voices = 0;
    for (double hz : keys) {
      if (hz <= 0.0) continue;
      // Saws started at scattered phases, so the chord does not open with a spike.
      for (const double ratio : {detune, 1.0 / detune}) {
        steps[voices] = phaseStep(hz * ratio, rate);
        phases[voices] = std::uint32_t(voices + 1) * 0x9e3779b9u;
        ++voices;
      }
    }
    LowPass tone;
    tone.setCutoff(cutoffHz, rate);
    LowPass smooth;
    smooth.setCutoff(cutoffHz * 1.5f, rate);
    out.resize(envelope.frames());
    for (float& sample : out) {
      float raw = 0.0f;
      for (std::size_t v = 0; v < voices; ++v) {
        raw += saw(phases[v], steps[v]);
        phases[v] += steps[v];
      }
      // The 0.5 makes up for the two saws per key. Nothing divides by the number of keys, so a
      // fuller chord comes out louder at the same gain.
      sample = 0.5f * envelope.next() * smooth(tone(raw));
    }
  });
}

void bass(Mix& mix, const Note& note, float cutoffHz, double release) {
  mix.stamp(note.start, note.gain, {"bass", {note.hz, note.seconds, cutoffHz, release}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.005, note.seconds, release);
    const std::uint32_t step = phaseStep(note.hz, rate);
    // The octave below needs its own counter: halving `phase` would jump by half a turn each time
    // the 32-bit value wraps.
    const std::uint32_t subStep = phaseStep(note.hz * 0.5, rate);
    std::uint32_t phase = 0, sub = 0;
    LowPass tone;
    // The filter opens to four times its cutoff on the attack and settles within a tenth of a second.
    float opening = 3.0f;
    const float settle = fadeFactor(0.1, rate);
    out.resize(envelope.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The cutoff is held for 32 frames, about 1.5 ms at 22050 Hz, which spares a setCutoff call
      // per sample. Frame 0 passes the test, so the filter is set before its first use.
      if ((i & 31) == 0) tone.setCutoff(cutoffHz * (1.0f + opening), rate);
      const float raw = 0.6f * saw(phase, step) + 0.7f * sine(sub);
      out[i] = envelope.next() * tone(raw);
      opening *= settle;
      phase += step;
      sub += subStep;
    }
  });
}

void lead(Mix& mix, const Note& note, float cutoffHz, double attack, double release, float vibratoCents) {
  const NoteKey key{"lead", {note.hz, note.seconds, cutoffHz, attack, release, vibratoCents}};
  mix.stamp(note.start, note.gain, key, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, attack, note.seconds, release);
    // Kept as a double, unlike the other steps, so the vibrato scales the exact value and rounding
    // comes last.
    const double baseStep = note.hz / rate * kTurn;
    const std::uint32_t vibratoStep = phaseStep(5.5, rate);
    // The depth is a fraction of the frequency: 12 cents gives about 0.007, a swing of 0.7% either
    // way, and 0 cents gives a steady pitch.
    const double depth = std::exp2(vibratoCents / 1200.0) - 1.0;
    const std::size_t vibratoDelay = std::size_t(0.25 * rate);
    std::uint32_t phase = 0, vibrato = 0;
    LowPass tone, smooth;
    tone.setCutoff(cutoffHz, rate);
    smooth.setCutoff(cutoffHz * 2.0f, rate);
    out.resize(envelope.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The pitch holds steady for the first quarter second, so a note whose hold and release end
      // sooner has no vibrato.
      const double wobble = i < vibratoDelay ? 0.0 : depth * sine(vibrato);
      const auto step = std::uint32_t(baseStep * (1.0 + wobble));
      out[i] = envelope.next() * smooth(tone(saw(phase, step)));
      phase += step;
      vibrato += vibratoStep;
    }
  });
}

void kick(Mix& mix, std::size_t start, float gain) {
  mix.stamp(start, gain, {"kick", {}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.001, 0.0, 0.32);
    const float sweepFade = fadeFactor(0.12, rate);
    float sweep = 1.0f;
    std::uint32_t phase = 0;
    out.resize(envelope.frames());
    for (float& sample : out) {
      sample = envelope.next() * sine(phase);
      // The pitch drops from 156 Hz towards 46 Hz: halfway through the 0.12 s fade `sweep` is
      // about 0.03, which gives some 49.5 Hz.
      phase += std::uint32_t((46.0 + 110.0 * sweep) / rate * kTurn);
      sweep *= sweepFade;
    }
  });
}

void snare(Mix& mix, std::size_t start, float gain) {
  mix.stamp(start, gain, {"snare", {}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope rattle(rate, 0.001, 0.0, 0.18);
    Envelope body(rate, 0.001, 0.0, 0.07);
    Noise noise(0x5a5eu);
    LowPass low, top;
    low.setCutoff(1800.0f, rate);
    // The cap keeps the cutoff below half the sample rate: 0.4 * 22050 is 8820 Hz, while at 44100
    // the 9000 Hz stands.
    top.setCutoff(std::min(9000.0f, 0.4f * rate), rate);
    const std::uint32_t step = phaseStep(190.0, rate);
    std::uint32_t phase = 0;
    out.resize(rattle.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float n = noise();
      const float hiss = top(n) - low(n);  // the band above the drum's body
      // The body is shorter than the rattle that sets the buffer's length, so it stops at its own
      // last frame.
      const float tone = i < body.frames() ? body.next() * sine(phase) : 0.0f;
      out[i] = 0.9f * rattle.next() * hiss + 0.5f * tone;
      phase += step;
    }
  });
}

void hat(Mix& mix, std::size_t start, float gain, double decaySeconds) {
  mix.stamp(start, gain, {"hat", {decaySeconds}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.0005, 0.0, decaySeconds);
    Noise noise(0x4a7u);
    LowPass low;
    low.setCutoff(6500.0f, rate);
    out.resize(envelope.frames());
    for (float& sample : out) {
      // Drawn once and used twice: taking the low-passed part from the same sample leaves the
      // highs, which two separate draws would not do.
      const float n = noise();
      sample = envelope.next() * (n - low(n));
    }
  });
}

void tom(Mix& mix, std::size_t start, double hz, float gain, double decaySeconds) {
  mix.stamp(start, gain, {"tom", {hz, decaySeconds}}, [&](std::vector<float>& out) {
    const int rate = mix.sampleRate();
    Envelope envelope(rate, 0.002, 0.0, decaySeconds);
    Envelope thud(rate, 0.001, 0.0, 0.03);
    const float sagFade = fadeFactor(0.15, rate);
    // The drum starts at one and a half times its pitch and sags to it within 0.15 s: 98 Hz opens
    // at 147 Hz.
    float sag = 0.5f;
    Noise noise(0x7011u);
    std::uint32_t phase = 0;
    out.resize(envelope.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The noise of the stick lasts about 0.03 s under its own envelope and is added outside the
      // main one, so the decay does not change its level.
      const float hit = i < thud.frames() ? 0.3f * thud.next() * noise() : 0.0f;
      out[i] = envelope.next() * (sine(phase) + 0.3f * sine(2u * phase)) + hit;
      phase += std::uint32_t(hz * (1.0 + sag) / rate * kTurn);
      sag *= sagFade;
    }
  });
}

}  // namespace engine::sounds
