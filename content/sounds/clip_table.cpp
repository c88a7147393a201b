#include "content/sounds/clip_table.h"

#include <algorithm>
#include <array>

#include "content/sounds/effects.h"
#include "content/sounds/music.h"

namespace engine::sounds {
namespace {

constexpr int kRate = 44100;
// The loops are made at half rate: it halves the time to make them, and nothing in them needs
// the top octave that the short, bright effects do.
constexpr int kMusicRate = 22050;
constexpr float kMusicPeak = 0.9f;
constexpr float kMusicLevel = 0.125f;  // -18 dBFS average, whatever the band

// Footsteps sound at every stride and sit lowest; the explosion is the loudest thing in the game.
constexpr std::array kRecipes{
    Recipe{"footstep", 0.15, kRate, 0.5f, 0.0f, false, footstep},
    Recipe{"coin", 0.5, kRate, 0.7f, 0.0f, false, coin},
    Recipe{"light_pickup", 0.9, kRate, 0.7f, 0.0f, false, lightPickup},
    Recipe{"game_over", 1.8, kRate, 0.75f, 0.0f, false, gameOver},
    Recipe{"victory", 1.8, kRate, 0.8f, 0.0f, false, victory},
    Recipe{"death", 1.0, kRate, 0.8f, 0.0f, false, death},
    Recipe{"explosion", 1.6, kRate, 0.92f, 0.0f, false, explosion},
    Recipe{"music_0", kCalmLoop.seconds(), kMusicRate, kMusicPeak, kMusicLevel, true, calmLoop},
    Recipe{"music_1", kTenseLoop.seconds(), kMusicRate, kMusicPeak, kMusicLevel, true, tenseLoop},
    Recipe{"music_2", kDrivingLoop.seconds(), kMusicRate, kMusicPeak, kMusicLevel, true, drivingLoop},
    Recipe{"music_3", kUrgentLoop.seconds(), kMusicRate, kMusicPeak, kMusicLevel, true, urgentLoop},
};

}  // namespace

std::span<const Recipe> recipes() { return kRecipes; }

const Recipe* findRecipe(std::string_view name) {
  const auto it = std::find_if(kRecipes.begin(), kRecipes.end(), [&](const Recipe& r) { return r.name == name; });
  return it == kRecipes.end() ? nullptr : &*it;
}

Pcm synthesise(const Recipe& recipe) {
  Mix mix(recipe.frames(), recipe.sampleRate, recipe.loops);
  recipe.fill(mix);
  return mix.toPcm(recipe.peak, recipe.rms);
}

}  // namespace engine::sounds
