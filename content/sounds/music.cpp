/*
 * Writes four looping pieces note by note into the caller's mix, with positions counted in beats
 * from the start of the loop. Each function walks its bars for chords, bass and, in three of them,
 * an arpeggio, all looked up by bar number, then adds a tune from a table and drums from step
 * patterns. Those three gather their plucks (the calm loop its bells too) in a separate mix, which
 * is echoed once it is full and then added back, so the pads, bass and drums stay dry. The driving
 * loop has no such bus.
 */
#include "content/sounds/music.h"

#include <array>
#include <cmath>
#include <string>

#include "content/sounds/score.h"

namespace engine::sounds {
namespace {

using Chord = std::array<int, 4>;

// A send bus: what goes here is echoed, then folded back into the loop.
Mix sendFor(const Mix& mix) { return Mix(mix.frames(), mix.sampleRate(), true); }

// Plays up to four MIDI keys as one pad note. A key of 0 stays 0 Hz, which `pad` skips, so a
// three-note chord is written with a trailing 0. The note's own key is passed as 0 because `pad`
// takes its pitches from `hz` alone.
void chordPad(Mix& mix, const Score& score, double beat, double beats, const Chord& chord, float gain, double attack,
              double release, float cutoffHz) {
  std::array<double, 4> hz{};
  for (std::size_t i = 0; i < chord.size(); ++i) hz[i] = chord[i] > 0 ? midiHz(chord[i]) : 0.0;
  pad(mix, score.note(beat, beats, 0, gain), hz, attack, release, cutoffHz, 7.0f);
}

// Up and back down the chord, an octave higher.
constexpr int kArpeggioOrder[8] = {0, 1, 2, 3, 2, 1, 2, 1};

}  // namespace

// Lydian colour over a C pedal: open, wondering, unhurried.
void calmLoop(Mix& mix) {
  const Score score(mix, kCalmLoop);
  // The bus has as many frames as the main mix because `Mix::add` stops at the shorter of the two,
  // and it wraps so that echoes running past the end return at the start.
  Mix air = sendFor(mix);
  const std::array<Chord, 8> chords{{{60, 64, 67, 71},
                                     {62, 66, 69, 72},
                                     {62, 64, 67, 71},
                                     {60, 64, 67, 69},
                                     {60, 64, 65, 69},
                                     {60, 62, 66, 69},
                                     {59, 62, 64, 67},
                                     {60, 62, 67, 0}}};
  // One root per bar, read with the same index as `chords`: both tables need at least as many
  // entries as `kCalmLoop` has bars.
  const int roots[8] = {36, 36, 40, 45, 41, 42, 43, 43};
  for (int bar = 0; bar < score.bars(); ++bar) {
    const double b = bar * 4.0;
    chordPad(mix, score, b, 3.7, chords[bar], 0.15f, 0.7, 1.2, 1300.0f);
    bass(mix, score.note(b, 1.8, roots[bar], 0.5f), 260.0f, 0.4);
    // The second half of the bar moves up seven semitones, a fifth: root 36 is followed by 43.
    bass(mix, score.note(b + 2.0, 1.8, roots[bar] + 7, 0.35f), 260.0f, 0.4);
    for (int i = 0; i < 8; ++i) {
      const int key = chords[bar][kArpeggioOrder[i]];
      // The zero test has to come before the octave is added, or the empty slot in the last chord
      // would sound as key 12. For the first chord the eight half-beat steps play 72, 76, 79, 83,
      // 79, 76, 79, 76.
      if (key > 0) pluck(air, score.note(b + 0.5 * i, 0.0, key + 12, i % 2 ? 0.07f : 0.1f), 0.9, 0.5f);
    }
  }
  static constexpr Written melody[] = {{0.5, 1, 76},  {1.5, 1, 79},  {2.5, 1, 78},  {3.0, 1, 74},  {4.5, 1, 78},  {5.0, 1, 81},
                                       {6.5, 1, 79},  {8.5, 1, 76},  {9.5, 1, 74},  {10.0, 1, 71}, {11.0, 1, 74}, {12.5, 1, 72},
                                       {14.0, 2, 76}, {16.5, 1, 77}, {17.5, 1, 76}, {18.0, 1, 72}, {19.0, 1, 69}, {20.5, 1, 74},
                                       {21.0, 1, 78}, {22.0, 1, 81}, {23.0, 1, 78}, {24.5, 1, 79}, {25.5, 1, 76}, {26.0, 1, 74},
                                       {27.5, 1, 71}, {28.5, 1, 74}, {30.0, 2, 72}};
  // Beats in the table count from the start of the loop, not of the bar; the last bell starts at
  // 30 of 32 beats, and its ring carries over into the opening.
  for (const Written& w : melody) bell(air, score.note(w.beat, w.beats, w.key, 0.22f), 1.6, 1.0f, 1.3f);
  score.pattern("..o...o...o...o.", [&](double beat, float s) { hat(mix, score.at(beat), 0.05f * s, 0.06); });
  score.pattern("x.........o.....", [&](double beat, float s) { kick(mix, score.at(beat), 0.35f * s); });
  // This has to follow the last note sent to `air` and come before the bus is added back, since
  // later notes would get no echo. The four repeats have gains of 0.4, 0.16, 0.064 and 0.0256.
  air.echo(score.seconds(0.75), 0.4f, 4);
  mix.add(air, 1.0f);
}

// E minor with a ticking arpeggio and a pedal that will not resolve.
void tenseLoop(Mix& mix) {
  const Score score(mix, kTenseLoop);
  Mix air = sendFor(mix);
  const std::array<Chord, 12> chords{{{59, 64, 67, 71},
                                      {60, 64, 67, 72},
                                      {60, 64, 69, 72},
                                      {59, 63, 66, 69},
                                      {59, 64, 67, 71},
                                      {60, 64, 67, 72},
                                      {60, 64, 69, 72},
                                      {59, 63, 66, 69},
                                      {60, 64, 67, 72},
                                      {62, 66, 69, 74},
                                      {59, 64, 66, 71},
                                      {59, 63, 66, 69}}};
  const int roots[12] = {40, 36, 45, 47, 40, 36, 45, 47, 36, 38, 47, 47};
  for (int bar = 0; bar < score.bars(); ++bar) {
    const double b = bar * 4.0;
    chordPad(mix, score, b, 3.8, chords[bar], 0.11f, 0.35, 0.8, 1000.0f);
    for (int i = 0; i < 8; ++i) {
      // The fourth and eighth notes jump an octave, so root 40 plays 40, 40, 40, 52 twice a bar.
      const int key = roots[bar] + (i == 3 || i == 7 ? 12 : 0);
      bass(mix, score.note(b + 0.5 * i, 0.35, key, i % 2 ? 0.32f : 0.42f), 330.0f, 0.1);
    }
    for (int i = 0; i < 16; ++i) {
      // Sixteen quarter-beat steps run the eight-step order twice. There is no test for an empty
      // slot as in the calm loop, so the chords here must have all four keys.
      const int key = chords[bar][kArpeggioOrder[i % 8]] + 12;
      pluck(air, score.note(b + 0.25 * i, 0.0, key, i % 4 ? 0.045f : 0.07f), 0.3, 0.7f);
    }
  }
  static constexpr Written line[] = {{0, 3.5, 71},  {4, 3.5, 72}, {8, 2, 69},    {10, 2, 71},  {12, 3.5, 71}, {16, 3.5, 76},
                                     {20, 2, 74},   {22, 2, 72},  {24, 1.5, 71}, {26, 2, 72},  {28, 3.5, 71}, {32, 3.5, 72},
                                     {36, 3.5, 74}, {40, 2, 75},  {42, 2, 74},   {44, 3.5, 75}};
  for (const Written& w : line) lead(mix, score.note(w.beat, w.beats, w.key, 0.13f), 1700.0f, 0.25, 0.4, 15.0f);
  score.pattern("X.......x.......", [&](double beat, float s) { kick(mix, score.at(beat), 0.6f * s); });
  score.pattern("............o...", [&](double beat, float s) { snare(mix, score.at(beat), 0.3f * s); });
  score.pattern("x.o.x.o.x.o.x.o.", [&](double beat, float s) { hat(mix, score.at(beat), 0.06f * s, 0.04); });
  // A tom run closes every four bars.
  score.pattern(std::string(48, '.') + "....xxxx....xoxo",
                [&](double beat, float s) { tom(mix, score.at(beat), 110.0 - 8.0 * std::fmod(beat, 4.0), 0.3f * s, 0.3); });
  // Three quarters of a beat is three arpeggio steps, so the repeats land on the starts of later
  // plucks rather than between them.
  air.echo(score.seconds(0.75), 0.3f, 3);
  mix.add(air, 1.0f);
}

// D minor leaning on E flat: a pounding pulse under a low pad.
void drivingLoop(Mix& mix) {
  const Score score(mix, kDrivingLoop);
  const Chord dm{57, 62, 65, 69}, eb{58, 63, 67, 70}, c{55, 60, 64, 67}, bb{58, 62, 65, 70}, a{57, 61, 64, 69};
  const std::array<Chord, 16> chords{{dm, eb, dm, c, dm, eb, bb, a, dm, eb, dm, c, dm, eb, bb, a}};
  // Roots are written an octave below where they sound; the bass line adds 12 to each.
  const int roots[16] = {38, 39, 38, 36, 38, 39, 34, 33, 38, 39, 38, 36, 38, 39, 34, 33};
  for (int bar = 0; bar < score.bars(); ++bar) {
    const double b = bar * 4.0;
    chordPad(mix, score, b, 3.8, chords[bar], 0.1f, 0.2, 0.6, 800.0f);
    for (int i = 0; i < 16; ++i) {
      if (i % 4 == 1) continue;  // the gap after each beat is what makes it gallop
      // Root 38 sounds as 50, with a single leap to 62 on step 14, just before the bar turns over.
      // That step survives the skip above because 14 % 4 is 2.
      const int key = roots[bar] + 12 + (i == 14 ? 12 : 0);
      bass(mix, score.note(b + 0.25 * i, 0.15, key, i % 4 ? 0.3f : 0.42f), 480.0f, 0.06);
    }
  }
  // The riff answers over the second and fourth phrases.
  static constexpr Written riff[] = {{0, 1, 74}, {1, 0.5, 75}, {1.5, 1.5, 74}, {3, 1, 72},     {4, 2, 69},  {6, 1, 70},
                                     {7, 1, 69}, {8, 1, 74},   {9, 0.5, 75},   {9.5, 1.5, 77}, {11, 1, 75}, {12, 3.5, 73}};
  // The riff spans under 16 beats, its last note ending at 15.5, so these starts fill bars 5 to 8
  // and 13 to 16 of the sixteen and leave the others without a lead.
  for (double phrase : {16.0, 48.0}) {
    for (const Written& w : riff) {
      lead(mix, score.note(phrase + w.beat, w.beats, w.key, 0.14f), 2200.0f, 0.02, 0.25, 20.0f);
    }
  }
  score.pattern("X...X...X...X...", [&](double beat, float s) { kick(mix, score.at(beat), 0.85f * s); });
  score.pattern("....X.......X...", [&](double beat, float s) { snare(mix, score.at(beat), 0.45f * s); });
  score.pattern("o.x.o.x.o.x.o.xo", [&](double beat, float s) { hat(mix, score.at(beat), 0.09f * s, 0.035); });
}

// C minor at full tilt: brass stabs, pumping octaves, a heroic line and timpani.
void urgentLoop(Mix& mix) {
  const Score score(mix, kUrgentLoop);
  Mix air = sendFor(mix);
  const Chord cm{60, 63, 67, 72}, ab{60, 63, 68, 72}, eb{58, 63, 67, 70}, bb{58, 62, 65, 70}, fm{60, 65, 68, 72},
      g{59, 62, 67, 71};
  const std::array<Chord, 16> chords{{cm, ab, eb, bb, cm, ab, eb, bb, cm, ab, fm, g, cm, ab, fm, g}};
  const int roots[16] = {36, 44, 39, 46, 36, 44, 39, 46, 36, 44, 41, 43, 36, 44, 41, 43};
  for (int bar = 0; bar < score.bars(); ++bar) {
    const double b = bar * 4.0;
    chordPad(mix, score, b, 3.9, chords[bar], 0.06f, 0.15, 0.5, 1500.0f);
    // The stabs repeat the chord of the quieter held pad above, on top of it. Their spacing of
    // 0.75, 0.75 and 0.5 beats fills half a bar and is played twice, so the accents pull against
    // the even bass.
    for (double stab : {0.0, 0.75, 1.5, 2.0, 2.75, 3.5}) {
      chordPad(mix, score, b + stab, 0.3, chords[bar], 0.09f, 0.01, 0.15, 2600.0f);
    }
    for (int i = 0; i < 8; ++i) {
      // Odd steps rise an octave: root 36 alternates 36 and 48.
      bass(mix, score.note(b + 0.5 * i, 0.35, roots[bar] + (i % 2 ? 12 : 0), 0.38f), 420.0f, 0.08);
    }
    for (int i = 0; i < 16; ++i) {
      // These chords also need four real keys, as a 0 would be raised to key 12 and played.
      pluck(air, score.note(b + 0.25 * i, 0.0, chords[bar][kArpeggioOrder[i % 8]] + 12, 0.04f), 0.2, 0.8f);
    }
  }
  static constexpr Written line[] = {{0, 3, 79},  {3, 1, 77},  {4, 4, 75},  {8, 3, 79},  {11, 1, 82}, {12, 4, 77},
                                     {16, 3, 79}, {19, 1, 80}, {20, 4, 84}, {24, 2, 82}, {26, 2, 79}, {28, 4, 77},
                                     {32, 2, 84}, {34, 2, 82}, {36, 4, 80}, {40, 2, 80}, {42, 2, 77}, {44, 2, 79},
                                     {46, 2, 74}, {48, 4, 87}, {52, 4, 84}, {56, 2, 80}, {58, 2, 77}, {60, 4, 79}};
  // Table lengths run right up to the next note, so a tenth of a beat is taken off to start each
  // release before the next attack: the first note is held to 2.9 and the second begins at 3. An
  // entry must therefore be longer than 0.1 beats.
  for (const Written& w : line) lead(mix, score.note(w.beat, w.beats - 0.1, w.key, 0.15f), 2600.0f, 0.04, 0.3, 18.0f);
  score.pattern("X.....X.X.......", [&](double beat, float s) { kick(mix, score.at(beat), 0.8f * s); });
  score.pattern("....X.......X..o", [&](double beat, float s) { snare(mix, score.at(beat), 0.42f * s); });
  score.pattern("xoxoxoxoxoxoxoxo", [&](double beat, float s) { hat(mix, score.at(beat), 0.06f * s, 0.03); });
  // Timpani roll down into every fourth bar.
  score.pattern(std::string(48, '.') + "........XxXxXXXX",
                [&](double beat, float s) { tom(mix, score.at(beat), 98.0 - 6.0 * std::fmod(beat, 2.0), 0.35f * s, 0.35); });
  // Half a beat is two arpeggio steps, so these repeats also fall on pluck starts, at gains of
  // 0.3, 0.09 and 0.027.
  air.echo(score.seconds(0.5), 0.3f, 3);
  mix.add(air, 1.0f);
}

}  // namespace engine::sounds
