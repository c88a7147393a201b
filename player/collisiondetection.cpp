/*
 * Turns the player's touches into counts on the GameManager or into the end of the attempt.
 * Spikes, walls and a detonated TNT charge lead to death(), which starts the revive countdown, or
 * goes straight to the final loss once deathTimes is 2; the goal starts victory(). Both sequences
 * run over many frames, so they fetch the GameManager again after a wait instead of keeping a
 * pointer across it. The countdown's handle is held in co, through which StopIt ends it before it
 * reloads the scene.
 */
#include "player/collisiondetection.h"
#include "flow/Counts.h"

#include <string>

#include "flow/Keys.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "play/CountLabel.h"
#include "play/GameManager.h"
#include "play/HudLayout.h"

namespace {

// sound table
constexpr int kCoinClip = 7;
constexpr int kLightClip = 8;
constexpr int kGameOverClip = 9;
constexpr int kVictoryClip = 10;
constexpr int kDeathClip = 11;
constexpr int kExplosionClip = 12;
// effect table
constexpr int kCoinBurst = 3;
constexpr int kLightBurst = 4;
constexpr float kEffectLife = 3.0f;
constexpr float kReviveCountdown = 7.0f;

GameManager* record() { return GameManager::instance.get(); }

kv::AudioPlayer levelMusic(const GameManager& gm) { return gm.object().get<kv::AudioPlayer>(); }

// Past the end of Stars this gives an empty handle instead of reading out of range; i must not be
// negative.
kv::Object starAt(const GameManager& gm, int i) {
  return i < static_cast<int>(gm.Stars.size()) ? gm.Stars[static_cast<std::size_t>(i)] : kv::Object();
}

}  // namespace

void collisiondetection::describe(kv::ClassBuilder<collisiondetection>& c) {
  c.field("light", &collisiondetection::light)
      .field("tuto", &collisiondetection::tuto)
      .field("tutotxt", &collisiondetection::tutotxt)
      .field("highLevel", &collisiondetection::highLevel)
      .field("animator", &collisiondetection::animator)
      .field("co", &collisiondetection::co)
      .op("LoseDirectly", &collisiondetection::LoseDirectly)
      .op("StopIt", &collisiondetection::StopIt);
}

void collisiondetection::onBegin() {
  animator = object().get<kv::Animator>();
  if (GameManager* gm = record()) light = gm->lightt;
}

// ---- contacts ----

void collisiondetection::onSolidContact(kv::Object other) {
  kv::log("oui kayen collision");
  const kv::Collider capsule = object().get<kv::Collider>();
  if (other.compareTag("spike")) {
    capsule.setEnabled(false);
    setMovement(false);
  } else if (other.compareTag("wall")) {
    setMovement(false);
    capsule.setEnabled(false);
  } else {
    // A contact with neither tag leaves here, so it never reaches death().
    return;
  }
  death();
}

void collisiondetection::onVolumeEntered(kv::Object other) {
  GameManager* gm = record();
  if (!gm) {
    kv::log("collisiondetection: no GameManager for the pickup " + other.name());
    return;
  }
  if (other.compareTag("coin")) {
    collectCoin(other);
    kv::destroy(other);
  } else if (other.compareTag("CoinFirsts")) {
    collectCoin(other);
    other.setActive(false);
    // Remembered by its own name, so the level starts without it in later runs.
    kv::prefs().storeInt(keys::collected(other), 0);
  } else if (other.compareTag("CoinTuto")) {
    collectCoin(other);
    other.setActive(false);
    keys::raise(keys::DestroyCoin);
  } else if (other.compareTag("Light")) {
    takeLight(other);
  } else if (other.compareTag("win")) {
    // Raised before victory() starts, because victory() compares it with the stored high level:
    // going from 4 to 5 with 4 stored is a first win, with 5 stored it is not.
    gm->CheckpointIndex += 1;
    keys::store(keys::levelSelector, gm->CheckpointIndex);
    start(victory());
  } else if (other.compareTag("TNT")) {
    armTnt(other);
  }
}

// Uses the GameManager unchecked, since onVolumeEntered has already returned when there is none.
// starscoinss counts down with each coin, and victory() takes what is left of it off the three
// stars.
void collisiondetection::collectCoin(kv::Object coin) {
  GameManager* gm = record();
  gm->starscoinss -= 1;
  gm->Coins = counts::add(gm->Coins, 20);
  playClip(kCoinClip);
  kv::destroy(leaveEffect(kCoinBurst, coin.position()), kEffectLife);
}

void collisiondetection::takeLight(kv::Object pickup) {
  GameManager* gm = record();
  gm->visibilityTimes = counts::add(gm->visibilityTimes, 1);
  const kv::Object button = hud::viewOf(gm->MainCanvas)[hud::Part::Light];
  play::writeCount(button, gm->visibilityTimes);
  button.find<kv::Button>().setInteractable(true);
  playClip(kLightClip);
  // The burst is placed while the pickup's position can still be read, before the pickup is
  // destroyed.
  const kv::Object burst = leaveEffect(kLightBurst, pickup.position());
  kv::destroy(pickup);
  kv::destroy(burst, kEffectLife);
}

void collisiondetection::armTnt(kv::Object tnt) {
  tnt.get<kv::Animator>().setEnabled(true);
  // The tween may outlive the player (a reload, a destroyed character): look again when it ends.
  const kv::Ref<collisiondetection> self(this);
  kv::tween::scaleTo(tnt.parent(), {-2, -2, -2}, 1)
      .setEase(kv::Ease::InBounce)
      .onComplete([self, tnt] {
        if (collisiondetection* me = self.get()) {
          me->detonate(tnt);
        } else {
          // With the player gone the charge still shows its explosion, but there is no sound and
          // no death.
          tnt.get<kv::MeshRenderer>().setEnabled(false);
          tnt.child(0).setActive(true);
        }
      });
}

// Runs when the one-second tween ends. No distance is tested, so touching the charge is what
// decides the death.
void collisiondetection::detonate(kv::Object tnt) {
  tnt.get<kv::MeshRenderer>().setEnabled(false);
  tnt.child(0).setActive(true);
  playClip(kExplosionClip);
  object().get<kv::Collider>().setEnabled(false);
  death();
}

// ---- death ----

void collisiondetection::death() {
  animator.setTrigger("death");
  GameManager* gm = record();
  if (!gm) {
    kv::log("collisiondetection: no GameManager to end the attempt on");
    return;
  }
  // gameOver() sets this 2 when it makes its revive offer, so a death after that offer gets no
  // second one.
  if (gm->deathTimes == 2) {
    LoseDirectly();
    return;
  }
  // A further death before the offer restarts the sequence. Without the stop two countdowns would
  // run, and co would reach only the newer one.
  if (co) co.stop();
  co = start(gameOver(kReviveCountdown));
}

kv::TimedSequence collisiondetection::gameOver(float ActionDuration) {
  playClip(kDeathClip);
  setMovement(false);
  if (GameManager* gm = record()) levelMusic(*gm).pause();
  co_await kv::seconds(2);

  GameManager* gm = record();
  if (!gm) co_return;
  gm->GameOver.setActive(true);
  const hud::HudView& ui = hud::viewOf(gm->MainCanvas);
  ui[hud::Part::Joystick].setActive(false);
  playClip(kGameOverClip);
  ui.gameOverOffer.setActive(true);
  float remaining = 1;
  // The fill drops from 1 to 0 in ActionDuration seconds, which must be above zero: with 7, a
  // frame of 0.07 s takes off 0.01.
  const float rate = 1 / ActionDuration;
  gm->deathTimes = 2;

  while (remaining > 0) {
    remaining -= kv::time::delta() * rate;
    // A missing GameManager only skips the drawing; the countdown goes on to the reload.
    if ((gm = record())) gm->Fill.setFillAmount(remaining);
    co_await kv::nextFrame();
  }
  kv::loadScene(0);
}

// Reached from death() and also registered as an operation, so it checks for the GameManager
// itself.
void collisiondetection::LoseDirectly() {
  GameManager* gm = record();
  if (!gm) {
    kv::log("collisiondetection: no GameManager to show the game-over panel on");
    return;
  }
  levelMusic(*gm).pause();
  gm->GameOver.setActive(true);
  const hud::HudView& ui = hud::viewOf(gm->MainCanvas);
  ui.gameOverOffer.setActive(false);
  ui[hud::Part::Joystick].setActive(false);
  playClip(kGameOverClip);
  setMovement(false);
}

void collisiondetection::StopIt() { co.stop(); }

// ---- victory ----

kv::TimedSequence collisiondetection::victory() {
  // Without a stored value highLevel keeps what the field already holds.
  if (keys::has(keys::highlevel)) highLevel = keys::load(keys::highlevel);
  playClip(kVictoryClip);
  if (GameManager* gm = record()) levelMusic(*gm).stop();
  co_await kv::seconds(0.5);

  setMovement(false);
  animator.setBool("Win", true);
  light.setActive(true);
  co_await kv::seconds(1);

  GameManager* gm = record();
  if (!gm) co_return;
  const hud::HudView& ui = hud::viewOf(gm->MainCanvas);
  ui[hud::Part::Victory].setActive(true);
  ui.victoryCoins.find<kv::Text>().setText(play::coinText(gm->Coins));
  for (hud::Part p : {hud::Part::Joystick, hud::Part::Light, hud::Part::EagleVision, hud::Part::PowerUps}) ui[p].setActive(false);

  // The whole award comes with the first star; the others only appear.
  const bool first = gm->CheckpointIndex > highLevel;
  const std::int32_t left = gm->starscoinss;
  // Stars shown are 3 - left: with 1 left, star 0 appears at once and star 1 a second later, and a
  // first win adds 2. With 3 left the first star is hidden and nothing is added; other values
  // change no star.
  if (left >= 0 && left <= 2) {
    starAt(*gm, 0).setActive(true);
    if (first) gm->winningStars = counts::add(gm->winningStars, 3 - left);
    co_await kv::seconds(1);
    for (int star = 1; star < 3 - left; ++star) {
      if ((gm = record())) starAt(*gm, star).setActive(true);
      co_await kv::seconds(1);
    }
  } else if (left == 3) {
    starAt(*gm, 0).setActive(false);
  }
  // Written after the last star's wait, from a freshly fetched GameManager. A repeated win stores
  // nothing.
  if (first && (gm = record())) keys::store(keys::StarsCollected, gm->winningStars);
}

// ---- shared steps ----

void collisiondetection::playClip(int index) {
  GameManager* gm = record();
  if (!gm) return;
  if (index >= static_cast<int>(gm->clips.size())) {
    kv::log("collisiondetection: no clip " + std::to_string(index) + " in GameManager.clips");
    return;
  }
  gm->PlaySound(gm->clips[static_cast<std::size_t>(index)], object().position());
}

kv::Object collisiondetection::leaveEffect(int index, kv::Vec3 at) {
  GameManager* gm = record();
  if (!gm || index >= static_cast<int>(gm->VFX.size())) {
    kv::log("collisiondetection: no effect " + std::to_string(index) + " in GameManager.VFX");
    return {};
  }
  return kv::instantiate(gm->VFX[static_cast<std::size_t>(index)], at, kv::Quat());
}

void collisiondetection::setMovement(bool enabled) {
  // Looked up by class name, so this code needs no MovementPlayer header; a player without that
  // behaviour is left as it is.
  if (kv::Behaviour* movement = object().behaviourNamed("MovementPlayer")) movement->setEnabled(enabled);
}
