// The five power-ups: each spends a use, changes the level for its duration and starts the
// sequence that undoes the change and gives the button back while uses remain.
#include <string>

#include "hud/GUIevents.h"
#include "hud/HudScan.h"
#include "hud/tutorial.h"
#include "platform/animation.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "player/SpikeMove.h"
#include "player/rotateBlade.h"

namespace {

// Caps the label only: the stored count is never cut down to it. With 12 uses held the button
// reads "10X", and a press leaves 11, which still reads "10X".
constexpr std::int32_t kLightMaximum = 10;
constexpr std::int32_t kPowerUpMaximum = 6;
constexpr float kRestingBladeSpeed = 50;
// Subtracted from a spike's height when the power-up starts. The undo adds nothing back; it relies
// on the spike's own restarted sequence to take it to its starting place.
constexpr float kSpikeDrop = 2;

// The bar that drains while a timed power-up runs: full when pressed, empty after its
// duration of game time. A duration of 0 or less empties it in the first frame.
class Countdown {
 public:
  // Locks the button and shows the bar at once. A duration of 5 gives a rate of 0.2 per second;
  // for 0 or less the rate is set to 0 instead, which keeps the division from being reached.
  Countdown(kv::Object button, kv::Object image, float duration)
      : image_(image), instant_(duration <= 0), rate_(instant_ ? 0 : 1 / duration) {
    hud::setPressable(button, false);
    image_.setActive(true);
  }
  // Takes one frame's share off the bar: at a rate of 0.2, a frame of 0.05 s removes 0.01. The
  // last step may land below 0, so `running()` tests for above 0 and not for equality.
  void drain() {
    left_ = instant_ ? 0 : left_ - kv::time::delta() * rate_;
    image_.find<kv::Image>().setFillAmount(left_);
  }
  bool running() const { return left_ > 0; }
  void finish() const { image_.setActive(false); }

 private:
  kv::Object image_;
  // Must stay declared before `rate_`: members are initialised in declaration order, and the rate
  // is worked out from this flag.
  bool instant_;
  float rate_;
  float left_ = 1;
};


// Without a record this gives an empty handle, so the sequences can switch an effect off without
// checking for the record themselves.
kv::Object playerEffect(std::string_view name) {
  GameManager* gm = hud::record();
  return gm ? gm->player.childNamed(name) : kv::Object();
}

void setBakaraSpeed(float speed) {
  for (const kv::Object& hazard : kv::findWithTag("Bakara")) hazard.find<kv::Animator>().setSpeed(speed);
}

// Used by the button presses, which log a missing record and stop before anything is spent or
// changed. The sequences call `hud::record()` directly and quietly skip the parts that need it.
GameManager* recordFor(std::string_view operation) {
  GameManager* gm = hud::record();
  if (!gm) kv::log("GUIevents." + std::string(operation) + ": no GameManager");
  return gm;
}

}  // namespace

// ---- light ----

void GUIevents::OnActivatingLight() {
  GameManager* gm = recordFor("OnActivatingLight");
  if (!gm) return;
  gm->player.find<kv::Animator>().setFloat("Blend", 0);
  // Cameras pair with levels by index: level 3 uses camera entry 3. A level with no entry gets an
  // empty handle from `hud::entry`.
  for (int i = 0, n = gm->levels.childCount(); i < n; ++i)
    if (gm->levels.child(i).activeInHierarchy()) hud::entry(gm->cameras, i).setActive(true);
  light.setActive(true);
  const kv::Object txt = view()[hud::Part::Txt];
  if (txt.activeInHierarchy()) txt.find<kv::Text>().setColour(kv::Colour::black());
  // The count is not tested here. The button is the guard: the sequence gives it back only while
  // the count is above 0.
  gm->visibilityTimes -= 1;
  const kv::Object button = view()[hud::Part::Light];
  hud::setPressable(button, false);
  hud::writeClampedCount(button, gm->visibilityTimes, kLightMaximum);
  start(TefiDew());
}

kv::TimedSequence GUIevents::TefiDew() {
  co_await kv::seconds(lightActivation);
  // Raised before the record is looked up, so it is set even when there is none.
  // `tutorial::onFrame` picks it up and lowers it again.
  tutorial::lightOn = true;
  // Looked up again after the wait, since the record seen at the press may be gone by now.
  GameManager* gm = hud::record();
  if (gm) {
    for (int i = 0, n = gm->levels.childCount(); i < n; ++i)
      if (gm->levels.child(i).activeInHierarchy()) hud::entry(gm->cameras, i).setActive(false);
  }
  light.setActive(false);
  const kv::Object txt = view()[hud::Part::Txt];
  if (txt.activeInHierarchy()) txt.find<kv::Text>().setColour(kv::Colour::white());
  if (gm) hud::setPressable(view()[hud::Part::Light], gm->visibilityTimes > 0);
}

// ---- eagle vision ----

void GUIevents::ShowTraps() {
  GameManager* gm = recordFor("ShowTraps");
  if (!gm) return;
  // Once shown, a level's traps stay visible until the scene is reloaded.
  hud::forEachLevelChild(gm->levels, [](kv::Object c) {
    if (c.compareTag("tnt")) c.find<kv::MeshRenderer>().setEnabled(true);
  });
  // The two views swap here and swap back in `Tefitrap`; the trap renderers are not part of that
  // undo.
  vision.setActive(true);
  main.setActive(false);
  gm->EagleVisionTimes -= 1;
  hud::writeClampedCount(view()[hud::Part::EagleVision], gm->EagleVisionTimes, kPowerUpMaximum);
  start(Tefitrap());
}

kv::TimedSequence GUIevents::Tefitrap() {
  const kv::Object button = view()[hud::Part::EagleVision];
  hud::setPressable(button, false);
  co_await kv::seconds(eagleduration);
  vision.setActive(false);
  main.setActive(true);
  if (GameManager* gm = hud::record()) hud::setPressable(button, gm->EagleVisionTimes > 0);
}

// ---- slow-down ----

void GUIevents::SlowDown() {
  GameManager* gm = recordFor("SlowDown");
  if (!gm) return;
  const std::vector<kv::Object> hazards = kv::findWithTag("Bakara");
  // One shared value drives the blades, so this single write slows them all, while the tagged
  // hazards need their animators set one by one.
  rotateBlade::speed = bladeSpeed;
  for (const kv::Object& hazard : hazards) hazard.find<kv::Animator>().setSpeed(bakaraSpeed);
  tmp = volume.motionBlur();
  if (tmp) tmp.setActive(true);
  gm->SlowDownTimes -= 1;
  hud::writeClampedCount(view().powerUp(hud::PowerUp::SlowDown), gm->SlowDownTimes, kPowerUpMaximum);
  start(SpeedUp(SlowDuration));
}

kv::TimedSequence GUIevents::SpeedUp(float ActionDuration) {
  const kv::Object button = view().powerUp(hud::PowerUp::SlowDown);
  Countdown j(button, view().countdown(hud::PowerUp::SlowDown), ActionDuration);
  // The body runs before the test, so even a duration of 0 draws an empty bar and waits one frame
  // before the undo. The other two countdown sequences use the same loop.
  do {
    j.drain();
    co_await kv::nextFrame();
  } while (j.running());
  j.finish();
  // Every rotating object turns at the resting speed again, whatever it turned at before.
  rotateBlade::speed = kRestingBladeSpeed;
  setBakaraSpeed(1);
  tmp = volume.motionBlur();
  if (tmp) tmp.setActive(false);
  if (GameManager* gm = hud::record()) hud::setPressable(button, gm->SlowDownTimes > 0);
}

// ---- anti-wall ----

void GUIevents::AntiWall() {
  GameManager* gm = recordFor("AntiWall");
  if (!gm) return;
  // An "unwall" still blocks the character; only "wall" kills.
  hud::forEachLevelChild(gm->levels, [](kv::Object c) {
    if (!c.compareTag("wall")) return;
    // The new tag is also the only note of what was changed: `wallActive` finds the walls to
    // restore by looking for "unwall".
    c.setTag("unwall");
    kv::log("Done");
  });
  playerEffect("AntiWall FX").setActive(true);
  gm->AntiWallTimes -= 1;
  hud::writeClampedCount(view().powerUp(hud::PowerUp::AntiWall), gm->AntiWallTimes, kPowerUpMaximum);
  start(wallActive(AntiWallDuration));
}

kv::TimedSequence GUIevents::wallActive(float ActionDuration) {
  const kv::Object button = view().powerUp(hud::PowerUp::AntiWall);
  Countdown k(button, view().countdown(hud::PowerUp::AntiWall), ActionDuration);
  do {
    k.drain();
    co_await kv::nextFrame();
  } while (k.running());
  k.finish();
  GameManager* gm = hud::record();
  if (gm) {
    hud::forEachLevelChild(gm->levels, [](kv::Object c) {
      if (c.compareTag("unwall")) c.setTag("wall");
    });
    hud::setPressable(button, gm->AntiWallTimes > 0);
  }
  playerEffect("AntiWall FX").setActive(false);
}

// ---- anti-obstacle ----

void GUIevents::NoObstacles() {
  GameManager* gm = recordFor("NoObstacles");
  if (!gm) return;
  hud::forEachLevelChild(gm->levels, [](kv::Object c) {
    if (c.compareTag("spiky")) {
      // Paused before it is lowered, so that the running motion does not write over the new
      // position.
      if (SpikeMove* spike = c.behaviour<SpikeMove>()) spike->sequence.pause();
      const kv::Vec3 at = c.position();
      c.setPosition({at.x, at.y - kSpikeDrop, at.z});
    } else if (c.compareTag("rb")) {
      // These child positions are fixed by how the obstacle is built. `ObstaclesAreBack` must
      // switch on the same ones, or a part would stay hidden.
      c.child(1).setActive(false);
      c.child(2).setActive(false);
    } else if (c.compareTag("rb1")) {
      c.child(0).setActive(false);
    }
  });
  gm->AntiObstaclesTimes -= 1;
  hud::writeClampedCount(view().powerUp(hud::PowerUp::AntiObstacle), gm->AntiObstaclesTimes, kPowerUpMaximum);
  playerEffect("No Obstacle FX").setActive(true);
  start(ObstaclesAreBack(NoObstacleDuration));
}

kv::TimedSequence GUIevents::ObstaclesAreBack(float ActionDuration) {
  const kv::Object button = view().powerUp(hud::PowerUp::AntiObstacle);
  Countdown k(button, view().countdown(hud::PowerUp::AntiObstacle), ActionDuration);
  do {
    k.drain();
    co_await kv::nextFrame();
  } while (k.running());
  k.finish();
  GameManager* gm = hud::record();
  if (gm) {
    // A spike starts its cycle again from where its motion began, opening rest included.
    hud::forEachLevelChild(gm->levels, [](kv::Object c) {
      if (c.compareTag("spiky")) {
        // The restart lifts the pause and the drop together, because the sequence sets the spike's
        // position from its beginning.
        if (SpikeMove* spike = c.behaviour<SpikeMove>()) spike->sequence.restart();
      } else if (c.compareTag("rb")) {
        c.child(1).setActive(true);
        c.child(2).setActive(true);
      } else if (c.compareTag("rb1")) {
        c.child(0).setActive(true);
      }
    });
    hud::setPressable(button, gm->AntiObstaclesTimes > 0);
  }
  playerEffect("No Obstacle FX").setActive(false);
}
