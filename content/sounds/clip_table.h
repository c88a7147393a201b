// How each synthesised clip is made: its length, rate, loudness and the code that plays it.
#pragma once
#include <span>
#include <string_view>

#include "content/sounds/mix.h"

namespace engine::sounds {

struct Recipe {
  std::string_view name;
  double seconds;
  int sampleRate;
  float peak;  // loudness relative to the other clips, below full scale
  float rms;   // average level wanted, or 0 to go by the peak alone
  bool loops;
  void (*fill)(Mix&);

  std::size_t frames() const { return std::size_t(seconds * sampleRate + 0.5); }
};

std::span<const Recipe> recipes();
const Recipe* findRecipe(std::string_view name);
Pcm synthesise(const Recipe& recipe);

}  // namespace engine::sounds
