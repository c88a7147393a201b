// The clips the game asks for by name, each made once and then kept for the whole run.
#include <map>
#include <mutex>
#include <optional>

#include "content/sounds/clip_table.h"
#include "content/sounds/sounds.h"
#include "content/sounds/voice_lines.h"

namespace engine::sounds {
namespace {

struct Kept {
  std::mutex lock;
  std::map<std::string, Pcm, std::less<>> clips;      // nodes never move: handed-out references stay valid
  std::map<std::string, float, std::less<>> lengths;  // voice lines measured but not yet decoded
};

Kept& kept() {
  static Kept store;
  return store;
}

bool known(std::string_view name) { return findRecipe(name) != nullptr || voiceIndex(name).has_value(); }

void sayUnknown(std::string_view name, const LogSink& log) {
  if (log) log("sounds: no clip named \"" + std::string(name) + "\"");
}

// A voice line's length, from its file's header: the scene that lists the clips starts without
// decoding seconds of speech it may never play. A line already decoded gives its own length.
float voiceSeconds(int index, const LogSink& log) {
  const std::string name = voiceName(index);
  Kept& store = kept();
  {
    const std::lock_guard guard(store.lock);
    if (const auto it = store.clips.find(name); it != store.clips.end()) return it->second.seconds();
    if (const auto it = store.lengths.find(name); it != store.lengths.end()) return it->second;
  }
  // Unlocked while reading: get() below takes the lock, and two threads reading one header agree.
  const std::optional<ClipLength> length = voiceLength(index);
  // No file, or a header that is refused or does not say: the full read decides, logs what is
  // wrong once and keeps the clip, as playing it would have.
  if (!length) return get(name, log).seconds();
  const std::lock_guard guard(store.lock);
  return store.lengths.emplace(name, length->seconds()).first->second;
}

}  // namespace

Pcm make(std::string_view name, const LogSink& log) {
  if (const Recipe* recipe = findRecipe(name)) return synthesise(*recipe);
  if (const auto index = voiceIndex(name)) return loadVoice(*index, log);
  sayUnknown(name, log);
  return {};
}

const Pcm& get(std::string_view name, const LogSink& log) {
  static const Pcm none;
  if (!known(name)) {
    sayUnknown(name, log);
    return none;
  }
  Kept& store = kept();
  const std::lock_guard guard(store.lock);
  if (const auto it = store.clips.find(name); it != store.clips.end()) return it->second;
  return store.clips.emplace(std::string(name), make(name, log)).first->second;
}

std::vector<std::pair<std::string, float>> catalogue(const LogSink& log) {
  std::vector<std::pair<std::string, float>> all;
  for (const Recipe& recipe : recipes()) {
    all.emplace_back(std::string(recipe.name), float(recipe.frames()) / float(recipe.sampleRate));
  }
  for (int i = 0; i < kVoiceLineCount; ++i) all.emplace_back(voiceName(i), voiceSeconds(i, log));
  return all;
}

bool isMusic(std::string_view name) {
  const Recipe* recipe = findRecipe(name);
  return recipe != nullptr && recipe->loops;
}

std::string musicForLevel(int level) {
  const int band = level < 10 ? 0 : level < 20 ? 1 : level < 30 ? 2 : 3;
  return "music_" + std::to_string(band);
}

}  // namespace engine::sounds
