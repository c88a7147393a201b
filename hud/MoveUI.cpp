/*
 * Both slides start from wherever the element stands when called, so repeated calls add up.
 */
#include "hud/MoveUI.h"

#include "platform/scene.h"
#include "platform/tween.h"

void MoveUI::describe(kv::ClassBuilder<MoveUI>& c) {
  c.field("offset", &MoveUI::offset)
      .field("Inverse", &MoveUI::Inverse)
      .field("Duration", &MoveUI::Duration)
      .op("Animate", &MoveUI::Animate)
      .op("AnimateInverse", &MoveUI::AnimateInverse);
}

void MoveUI::Animate() {
  const kv::Object element = object();
  kv::tween::moveTo(element, element.position() + offset, Duration);
}

// `Inverse` is added as it is, not worked out from `offset`; to return to the start, the two must
// cancel out.
void MoveUI::AnimateInverse() {
  const kv::Object element = object();
  kv::tween::moveTo(element, element.position() + Inverse, Duration).onComplete([element] { element.setActive(false); });
}
