#include "player/SpikeMove.h"

#include "platform/math.h"

void SpikeMove::describe(kv::ClassBuilder<SpikeMove>& c) { c.field("sequence", &SpikeMove::sequence); }

// Sink 2 units over 2 s and come back the same way; the opening rest also closes every
// backward pass, so the spike rests 3 s at the top and never at the bottom.
void SpikeMove::onBegin() {
  sequence = kv::tween::sequence();
  const kv::Vec3 p = object().position();
  sequence.append(kv::tween::moveTo(object(), kv::Vec3{p.x, p.y - 2, p.z}, 2).setEase(kv::Ease::InOutSine));
  sequence.setLoops(-1, kv::LoopType::Yoyo);
  sequence.prependInterval(1.5f);
}
