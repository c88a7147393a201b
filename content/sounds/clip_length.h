// How long a recording is, as its file's header states it: known before, or without, decoding it.
#pragma once
#include <cstddef>

namespace engine::sounds {

struct ClipLength {
  int sampleRate = 0;
  std::size_t frames = 0;
  // Worked out as Pcm::seconds() works it out, so a length read here and the decoded clip's agree
  // to the last bit.
  float seconds() const { return sampleRate > 0 ? float(frames) / float(sampleRate) : 0.0f; }
};

}  // namespace engine::sounds
