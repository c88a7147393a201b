/*
 * Matches the kChildren table against the children a scene really has and hands the result out as
 * a HudView. The method resolve walks the table through lookUp and files each child under its
 * table index, and viewOf later reaches the finished view through the controller on the canvas.
 */
#include "play/HudLayout.h"

#include <string>

#include "platform/app.h"
#include "platform/behaviour.h"

namespace hud {

namespace {

// The child of `parent` the table puts at `index` under `name`; logs what differs.
kv::Object lookUp(kv::Object parent, int index, std::string_view name, const std::string& where, int& misses) {
  const kv::Object at = parent.child(index);
  if (at && at.name() == name) return at;
  // Counted even when the name turns up at another position.
  ++misses;
  const kv::Object named = parent.childNamed(name);
  const std::string found = at ? "\"" + at.name() + "\"" : std::string("nothing");
  kv::log("HUD: " + where + std::to_string(index) + " should be \"" + std::string(name) + "\", found " + found +
          (named ? "; taking the child of that name" : ""));
  return named;
}

}  // namespace

HudView HudView::resolve(kv::Object canvas) {
  HudView v;
  v.canvas = canvas;
  if (!canvas) return v;
  std::array<std::array<kv::Object, kMostSubChildren>, static_cast<std::size_t>(Part::Count)> subs{};
  for (const Child& c : kChildren) {
    const kv::Object o = lookUp(canvas, c.index, c.name, "child ", v.misses);
    v.parts[static_cast<std::size_t>(c.index)] = o;
    // A missing group leaves its sub-children empty without a miss for each.
    if (!o) continue;
    for (const SubChild& s : c.children)
      subs[static_cast<std::size_t>(c.index)][static_cast<std::size_t>(s.index)] =
          lookUp(o, s.index, s.name, "child " + std::to_string(c.index) + "/", v.misses);
  }
  const auto sub = [&subs](Part p, int i) { return subs[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)]; };
  // One index serves both groups, so their order must match PowerUp: AntiWall is 1, hence 7/1 and
  // 11/1.
  for (int i = 0; i < static_cast<int>(PowerUp::Count); ++i) {
    v.powerUpButtons[static_cast<std::size_t>(i)] = sub(Part::PowerUps, i);
    v.countdownRings[static_cast<std::size_t>(i)] = sub(Part::Countdowns, i);
  }
  v.victoryBonus = sub(Part::Victory, 1);
  v.victoryCoins = sub(Part::Victory, 3);
  v.tutorialGate = sub(Part::Corner, 0);
  v.gameOverOffer = sub(Part::GameOver, 1);
  v.tutorialLines = v[Part::TutorialText].find<kv::Text>();
  return v;
}

// Null also when the behaviour of that name is not a HudController.
const HudController* controllerOn(kv::Object canvas) {
  return dynamic_cast<const HudController*>(canvas.behaviourNamed("GUIevents"));
}

const HudView& viewOf(kv::Object canvas) {
  // Static, so the returned reference stays valid without a controller.
  static const HudView none;
  const HudController* c = controllerOn(canvas);
  return c ? c->view() : none;
}

}  // namespace hud
