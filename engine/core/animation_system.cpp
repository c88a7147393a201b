/*
 * Advances the active, enabled animators once per tick: clocks first, then at most one state
 * change, then the motion of the state that results, so a new state moves in the tick it is
 * entered. Parameters fire the transitions, and one of them can also set the pace of a stride. A
 * stride calls operations on the object's behaviours, while a swing writes its local position.
 */
#include "engine/core/animation_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/registry.h"

namespace engine {

// Falls back to 0 without a state, a drive name or a matching parameter; a value of 1.7 counts as
// 1.
float AnimatorComponent::drive() const {
  const kv::ClipState* s = current();
  if (!s || s->drive.empty()) return 0;
  const auto it = params.find(s->drive);
  return it == params.end() ? 0 : std::clamp(it->second.value, 0.0f, 1.0f);
}

void AnimationSystem::tick(float dt) {
  for (kv::ObjectId id : world_.objectsWith(kv::ComponentKind::Animator)) {
    ObjectRecord* r = world_.get(id);
    if (!r || !r->activeInHierarchy) continue;
    auto* a = world_.component<AnimatorComponent>(id, kv::ComponentKind::Animator);
    if (!a || !a->enabled) continue;
    const float step = dt * a->speed;
    a->stateTime += step;
    a->clipTime += step;
    if (!a->clips) continue;
    transition(*a);
    const kv::ClipState* state = a->current();
    if (!state) continue;
    if (state->motion == kv::Motion::Stride) stride(id, *a, *state, step);
    else if (state->motion == kv::Motion::Swing) swing(id, *r, *a);
  }
}

// The first transition that applies fires; a trigger is consumed only by the one it fires.
void AnimationSystem::transition(AnimatorComponent& a) {
  const int states = static_cast<int>(a.clips->states.size());
  for (const kv::ClipTransition& t : a.clips->transitions) {
    if (t.from != kv::ClipTransition::kAnyState && t.from != a.state) continue;
    // A target outside the clip graph is passed over, and later transitions still get their
    // chance.
    if (t.to < 0 || t.to >= states) continue;
    const auto it = a.params.find(t.param);
    AnimatorParam* p = it == a.params.end() ? nullptr : &it->second;
    bool fires = false;
    switch (t.when) {
      case kv::ClipTransition::When::Trigger: fires = p && p->type == AnimatorParam::Type::Trigger && p->flag; break;
      case kv::ClipTransition::When::BoolTrue: fires = p && p->flag; break;
      // A parameter that was never set reads as false, so this fires without it.
      case kv::ClipTransition::When::BoolFalse: fires = !p || !p->flag; break;
    }
    if (!fires) continue;
    if (t.when == kv::ClipTransition::When::Trigger) p->flag = false;
    a.state = t.to;
    a.stateTime = 0;
    return;
  }
}

// A footfall calls the state's footfall operation on the object's behaviours, as a walk
// animation's event does at each foot that lands.
void AnimationSystem::stride(kv::ObjectId id, AnimatorComponent& a, const kv::ClipState& state, float step) {
  const float drive = a.drive();
  a.stepPhase += step * (state.pace + state.pacePerDrive * drive);
  // One footfall per half turn of the phase: 3.2 gives 1, 6.3 gives 2. A step that crosses several
  // still makes one call.
  const auto footfalls = static_cast<long long>(a.stepPhase / 3.14159265f);
  if (footfalls == a.footfalls) return;
  // Stored before the drive test, so silent footfalls are not made up for later.
  a.footfalls = footfalls;
  if (drive < state.footfallFrom || state.footfall.empty()) return;  // standing: the feet shuffle without a sound
  const std::string operation = state.footfall;  // the call may replace the clips
  ObjectRecord* r = world_.get(id);
  for (std::size_t i = 0; r && i < r->behaviours.size(); ++i) {
    kv::Behaviour* b = r->behaviours[i].behaviour.get();
    const kv::ClassInfo* cls = kv::findClass(b->className());
    if (cls && cls->operation(operation) && r->behaviours[i].created)
      kv::callOperation(*b, operation, {}, "animator on " + r->name);
    // The operation may have removed the object or changed its behaviours, so the record is
    // fetched again before the loop tests it.
    r = world_.get(id);
  }
}

void AnimationSystem::swing(kv::ObjectId id, ObjectRecord& r, AnimatorComponent& a) {
  // The rest position is taken once and each offset starts from it, so the swing cannot drift.
  if (!a.restCaptured) {
    a.restLocalPosition = r.localPosition;
    a.restCaptured = true;
  }
  // With a period of 2, clipTime 0.5 gives phase 0.25 and the full amplitude; a period of 0 holds
  // the rest position.
  const float phase = a.swingPeriod > 0 ? a.clipTime / a.swingPeriod : 0;
  r.localPosition = a.restLocalPosition + a.swingAxis * (a.swingAmplitude * std::sin(phase * 6.2831853f));
  world_.touchTransform(id);
}

}  // namespace engine
