/*
 * Moves and scales objects over game time, singly or as timed steps of a sequence. Tweens sit in
 * reusable slots named by slot and generation; the handle methods at the end find them through the
 * current engine and do nothing once the tween has ended. tick() adds time to tweens that no
 * sequence owns, turns it into a time within one pass and calls apply(), which sets the target or,
 * for a sequence, drives its children. beginFrame() must come before tick(), since a tween first
 * moves in a frame after the one that created it.
 */
#include "engine/core/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/world.h"

namespace engine {

Tweens::~Tweens() = default;

std::uint32_t Tweens::create(Kind kind, kv::ObjectId target, kv::Vec3 to, float duration) {
  if (tweens_.empty()) tweens_.emplace_back();  // slot 0 stands for "interval" in sequences
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(tweens_.size());
    tweens_.emplace_back();
  }
  Tween& t = tweens_[slot];
  const std::uint32_t gen = t.generation + 1 == 0 ? 1 : t.generation + 1;
  // The item list is emptied but keeps its buffer across the reset, so a reused slot need not
  // allocate again.
  std::vector<Item> items = std::move(t.items);
  items.clear();
  t = Tween{};
  t.items = std::move(items);
  t.generation = gen;
  t.live = true;
  t.kind = kind;
  t.target = target;
  t.to = to;
  t.duration = std::max(0.0f, duration);
  t.createdFrame = frame_;
  return slot;
}

// The pointer goes into tweens_, so it is valid only until create() grows the vector.
Tweens::Tween* Tweens::get(std::uint32_t slot, std::uint32_t generation) {
  if (slot == 0 || slot >= tweens_.size()) return nullptr;
  Tween& t = tweens_[slot];
  return (t.live && t.generation == generation) ? &t : nullptr;
}

// Puts the child after everything already in the sequence: a 0.5 s move, a 0.2 s interval and a
// 0.3 s move start at 0, 0.5 and 0.7. The caller has checked `seq`; a dead child is ignored. The
// child's length is fixed at this moment.
void Tweens::append(std::uint32_t seq, std::uint32_t child, std::uint32_t childGeneration) {
  Tween* c = get(child, childGeneration);
  if (!c || seq == child) return;
  Tween& s = tweens_[seq];
  const float at = totalDuration(s);
  // From now on tick() leaves the child alone and apply() drives it through its parent.
  c->owned = true;
  s.items.push_back({child, childGeneration, at, totalDuration(*c)});
}

void Tweens::appendInterval(std::uint32_t seq, float seconds) {
  Tween& s = tweens_[seq];
  // Slot 0 never counts as a live child, so an interval sets nothing and just lengthens the
  // sequence.
  s.items.push_back({0, 0, totalDuration(s), std::max(0.0f, seconds)});
}

void Tweens::prependInterval(std::uint32_t seq, float seconds) {
  Tween& s = tweens_[seq];
  const float d = std::max(0.0f, seconds);
  // Every step moves back to make room: starts of 0 and 0.5 become 0.2 and 0.7 for a 0.2 s
  // interval.
  for (Item& i : s.items) i.start += d;
  s.items.insert(s.items.begin(), Item{0, 0, 0, d});
}

float Tweens::totalDuration(const Tween& t) const {
  if (t.kind != Kind::Sequence) return t.duration;
  float d = 0;
  for (const Item& i : t.items) d = std::max(d, i.start + i.duration);
  return d;
}

void Tweens::apply(std::uint32_t slot, float localTime) {
  Tween& t = tweens_[slot];
  if (t.kind == Kind::Sequence) {
    applySequence(t, 0, localTime);
    return;
  }
  ObjectRecord* r = world_.get(t.target);
  if (!r) return;
  if (!t.captured) {
    // The start value is read when the tween first runs, not at creation, so a later step of a
    // sequence begins where the earlier ones left the object.
    t.from = t.kind == Kind::Move ? world_.worldPosition(t.target) : r->localScale;
    t.captured = true;
  }
  // A tween without length goes straight to its end value, which also avoids dividing by zero.
  const float u = t.duration > 0 ? std::clamp(localTime / t.duration, 0.0f, 1.0f) : 1.0f;
  const float e = kv::evaluate(t.ease, u);
  const kv::Vec3 v = t.from + (t.to - t.from) * e;
  if (t.kind == Kind::Move) world_.setWorldPosition(t.target, v);
  else {
    r->localScale = v;
    world_.touchTransform(t.target);
  }
}

void Tweens::applySequence(Tween& seq, float, float t) {
  // A child not reached yet keeps its target untouched; once it has run, it holds its start
  // value before its slot (a yoyo pass going back over it, a loop starting again). Steps on
  // one object follow each other, so the steps ahead are set first, the nearest last, and
  // then the steps reached, in order: the step in progress has the last word.
  for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it)
    if (childLive(*it) && it->start > t && tweens_[it->tween].captured) apply(it->tween, 0);
  // Steps already over are set to their end again. With moves at 0 to 1 and 1 to 2, time 1.4 sets
  // the first to 1.0 and then the second to 0.4, so the second captures the right start even when
  // a long frame jumps over the boundary.
  for (const Item& i : seq.items)
    if (childLive(i) && i.start <= t) apply(i.tween, std::clamp(t - i.start, 0.0f, i.duration));
}

void Tweens::rewind(std::uint32_t slot) {
  Tween& t = tweens_[slot];
  if (t.kind == Kind::Sequence) {
    // Last step first, so that where several steps share an object the earliest start value is the
    // one that remains.
    for (auto it = t.items.rbegin(); it != t.items.rend(); ++it)
      if (childLive(*it)) rewind(it->tween);
    return;
  }
  if (!t.captured) return;
  if (t.kind == Kind::Move) world_.setWorldPosition(t.target, t.from);
  else if (ObjectRecord* r = world_.get(t.target)) {
    r->localScale = t.from;
    world_.touchTransform(t.target);
  }
}

void Tweens::restart(std::uint32_t slot) {
  Tween& t = tweens_[slot];
  // A child's time belongs to its sequence, so it cannot be restarted alone.
  if (!t.live || t.owned) return;
  rewind(slot);
  t.elapsed = 0;
  t.playing = true;
}

// Ends the tween without running its completion action and takes a sequence's children with it. A
// child killed alone leaves its time span in the sequence as a gap.
void Tweens::kill(std::uint32_t slot) {
  if (slot == 0 || slot >= tweens_.size() || !tweens_[slot].live) return;
  Tween& t = tweens_[slot];
  t.live = false;
  t.onComplete = nullptr;
  for (const Item& i : t.items)
    if (childLive(i)) kill(i.tween);
  free_.push_back(slot);
}

void Tweens::tick(float dt) {
  // Completion actions may add tweens during the loop; those past n are not visited, and those in
  // reused slots fail the createdFrame test.
  const std::size_t n = tweens_.size();
  for (std::uint32_t slot = 1; slot < n; ++slot) {
    Tween& t = tweens_[slot];
    if (!t.live || t.owned || !t.playing || t.createdFrame >= frame_) continue;
    if (t.kind != Kind::Sequence && !world_.alive(t.target)) {
      kill(slot);
      continue;
    }
    const float pass = totalDuration(t);
    t.elapsed += dt;
    const bool endless = t.loops < 0;
    const int loops = std::max(1, t.loops);
    // With a 0.5 s pass and 3 loops the end comes at 1.5 s; the small margin absorbs rounding in
    // the summed frame times.
    if (pass <= 0 || (!endless && t.elapsed >= static_cast<double>(pass) * loops - 1e-7)) {
      // the last pass ends: its end state, then the completion action
      const bool backward = t.loopType == kv::LoopType::Yoyo && (loops % 2 == 0);
      apply(slot, backward ? 0.0f : pass);
      // An endless tween without length is set each frame and does not complete; going on would
      // divide by zero below.
      if (pass <= 0 && endless) continue;
      // Taken out first because kill() clears it. The tween is dead before the action runs, so the
      // action may reuse its slot.
      auto done = std::move(tweens_[slot].onComplete);
      kill(slot);
      if (done) done();  // may create tweens: `t` is not used after this
      continue;
    }
    // At 0.7 s of 0.5 s passes, passIndex is 1 and local 0.2; a yoyo runs that pass backwards and
    // uses 0.3.
    const double passIndex = std::floor(t.elapsed / pass);
    float local = static_cast<float>(t.elapsed - passIndex * pass);
    if (t.loopType == kv::LoopType::Yoyo && static_cast<long long>(passIndex) % 2 == 1) local = pass - local;
    apply(slot, local);
  }
}

void Tweens::killDead() {
  for (std::uint32_t slot = 1; slot < tweens_.size(); ++slot) {
    Tween& t = tweens_[slot];
    // Sequences have no target of their own and children end with their sequence, so both are
    // passed over.
    if (t.live && !t.owned && t.kind != Kind::Sequence && !world_.alive(t.target)) kill(slot);
  }
}

void Tweens::killAll() {
  for (std::uint32_t slot = 1; slot < tweens_.size(); ++slot)
    if (tweens_[slot].live) kill(slot);
}

std::size_t Tweens::liveCount() const {
  std::size_t c = 0;
  for (std::size_t i = 1; i < tweens_.size(); ++i) c += tweens_[i].live && !tweens_[i].owned;
  // A sequence counts as one, whatever the number of its children.
  return c;
}

}  // namespace engine

// ---- platform/tween.h ----
namespace kv {
namespace {
engine::Tweens* inCharge() {
  engine::Engine* e = engine::Engine::current();
  return e ? &e->tweens() : nullptr;
}
engine::Tweens::Tween* live(std::uint32_t slot, std::uint32_t gen) {
  return inCharge() ? inCharge()->get(slot, gen) : nullptr;
}
}  // namespace

bool Tween::alive() const { return live(slot_, generation_) != nullptr; }
Tween& Tween::setEase(Ease ease) {
  if (auto* t = live(slot_, generation_)) t->ease = ease;
  return *this;
}
Tween& Tween::onComplete(std::function<void()> action) {
  if (auto* t = live(slot_, generation_)) t->onComplete = std::move(action);
  return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
  if (auto* t = live(slot_, generation_)) {
    // Zero loops becomes one; any negative number runs endlessly.
    t->loops = loops == 0 ? 1 : loops;
    t->loopType = type;
  }
  return *this;
}
void Tween::pause() const {
  if (auto* t = live(slot_, generation_)) t->playing = false;
}
void Tween::play() const {
  if (auto* t = live(slot_, generation_)) t->playing = true;
}
void Tween::restart() const {
  if (live(slot_, generation_)) inCharge()->restart(slot_);
}
void Tween::kill() const {
  if (live(slot_, generation_)) inCharge()->kill(slot_);
}
bool Tween::isPlaying() const {
  auto* t = live(slot_, generation_);
  return t && t->playing;
}

TweenSequence& TweenSequence::append(Tween tween) {
  if (live(slot_, generation_)) inCharge()->append(slot_, tween.slot(), tween.generation());
  return *this;
}
TweenSequence& TweenSequence::appendInterval(float seconds) {
  if (live(slot_, generation_)) inCharge()->appendInterval(slot_, seconds);
  return *this;
}
TweenSequence& TweenSequence::prependInterval(float seconds) {
  if (live(slot_, generation_)) inCharge()->prependInterval(slot_, seconds);
  return *this;
}

namespace tween {
namespace {
Tween make(engine::Tweens::Kind kind, Object o, Vec3 to, float d) {
  auto* ts = inCharge();
  if (!ts || !o) return {};
  const std::uint32_t slot = ts->create(kind, o.id(), to, d);
  // The generation is read back from the slot so that the handle stops matching once the slot is
  // reused.
  return {slot, ts->generationOf(slot)};
}
}  // namespace
Tween moveTo(Object object, Vec3 worldTarget, float duration) { return make(engine::Tweens::Kind::Move, object, worldTarget, duration); }
Tween scaleTo(Object object, Vec3 target, float duration) { return make(engine::Tweens::Kind::Scale, object, target, duration); }
TweenSequence sequence() {
  auto* ts = inCharge();
  if (!ts) return {};
  const std::uint32_t slot = ts->create(engine::Tweens::Kind::Sequence, {}, {}, 0);
  return {slot, ts->generationOf(slot)};
}
}  // namespace tween
}  // namespace kv
