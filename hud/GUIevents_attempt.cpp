// The ways on from a won, lost or abandoned attempt: continue, revive, restart, back to menu.
#include <string>
#include "platform/prefs.h"

#include "ads/InterAd.h"
#include "flow/Keys.h"
#include "hud/GUIevents.h"
#include "hud/HudScan.h"
#include "hud/moveDown.h"
#include "hud/tutorial.h"
#include "platform/animation.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "play/CountLabel.h"
#include "player/collisiondetection.h"

namespace {

// first level of each music band
constexpr std::int32_t kSecondBand = 10;
constexpr std::int32_t kThirdBand = 20;
constexpr std::int32_t kFourthBand = 30;
// every third continue after the third asks for an interstitial
constexpr std::int32_t kContinuesPerAd = 3;

kv::AudioPlayer levelMusic(const GameManager& gm) { return gm.object().get<kv::AudioPlayer>(); }

void playMusic(const GameManager& gm, std::size_t band) {
  if (band >= gm.musicLevels.size()) {
    kv::log("GUIevents.Continue: no entry " + std::to_string(band) + " in GameManager.musicLevels");
    return;
  }
  const kv::AudioPlayer music = levelMusic(gm);
  music.setClip(gm.musicLevels[band]);
  music.play();
}

void setMovement(kv::Object player, bool enabled) {
  if (kv::Behaviour* movement = player.behaviourNamed("MovementPlayer")) movement->setEnabled(enabled);
}

bool isCoin(kv::Object o) { return o.compareTag("coin") || o.compareTag("CoinFirsts") || o.compareTag("CoinTuto"); }

}  // namespace

void GUIevents::showInterstitial() {
  if (InterAd* ad = AdsManager.behaviour<InterAd>()) {
    ad->ShowAd();
  } else {
    kv::log("GUIevents: no InterAd on AdsManager to show an interstitial");
  }
}

// Online, the interstitial pays the reload when it is over ("LoadScene"); offline, or with
// ads removed, the scene reloads at once.
void GUIevents::leavePlay(bool online) {
  if (!online) {
    kv::loadScene(0);
    return;
  }
  keys::raise(keys::LoadScene);
  if (keys::has(keys::AdsRemoved)) {
    kv::loadScene(0);
  } else {
    showInterstitial();
  }
}

// ---- restart and back to menu ----

void GUIevents::Restart() {
  GameManager* gm = hud::record();
  if (!gm) {
    kv::log("GUIevents.Restart: no GameManager");
    return;
  }
  // One-time coins taken in this attempt were only switched off: forget them so they are back.
  // Those taken in earlier runs were destroyed at set-up and keep their keys.
  {
    // what a restart carries lands as one: a game killed on the way keeps the last run whole
    const kv::PrefsGroup together(kv::prefs());
    hud::forEachLevelChild(gm->levels, [](kv::Object c) {
      if (!c.activeInHierarchy() && kv::prefs().contains(keys::collected(c))) kv::prefs().erase(keys::collected(c));
    });
    keys::raise(keys::Restart);
    keys::store(keys::StarsCollected, gm->winningStars);
    keys::store(keys::CollectedCoins, gm->Coins);
  }
  leavePlay(kv::app().internetReachable());
}

void GUIevents::BackToMenu() {
  GameManager* gm = hud::record();
  if (!gm) {
    kv::log("GUIevents.BackToMenu: no GameManager");
    return;
  }
  {
    // the run's coins and the mark that hands them over land as one
    const kv::PrefsGroup together(kv::prefs());
    keys::store(keys::StarsCollected, gm->winningStars);
    keys::store(keys::CollectedCoins, gm->Coins);
    gm->hasWon = 2;
    keys::store(keys::HasStars, gm->hasWon);
    keys::store(keys::HasCoins, 2);
    keys::erase(keys::Restart);
  }
  leavePlay(kv::app().internetReachable());
}

// ---- continue ----

void GUIevents::Continue() {
  GameManager* gm = hud::record();
  if (!gm) {
    kv::log("GUIevents.Continue: no GameManager");
    return;
  }
  if (gm->visibilityTimes <= 1) gm->visibilityTimes += 2;
  const kv::Object lightButton = view()[hud::Part::Light];
  play::writeCount(lightButton, gm->visibilityTimes);
  hud::setPressable(lightButton, true);

  const std::int32_t next = gm->CheckpointIndex;
  const auto levelCount = static_cast<std::int32_t>(gm->levelCheckPoints.size());
  const bool online = kv::app().internetReachable();
  if (next >= levelCount) {
    leavePlay(online);
  } else {
    // This interstitial stands for no reload: "LoadScene" is not stored.
    if (online && !keys::has(keys::AdsRemoved)) showInterstitial();
    enterLevel(*gm, next);
  }

  if (adstime == kContinuesPerAd && !keys::has(keys::AdsRemoved)) {
    showInterstitial();
    adstime = 0;
  }
  adstime += 1;
}

void GUIevents::enterLevel(GameManager& gm, std::int32_t L) {
  const hud::HudView& ui = view();
  gm.levels.child(L).setActive(true);
  gm.levels.child(L - 1).setActive(false);
  if (const kv::Object startPoint = hud::entry(gm.levelCheckPoints, L)) gm.player.setPosition(startPoint.position());

  const kv::Object group = ui[hud::Part::PowerUps];
  group.setActive(true);
  if (moveDown* slide = group.behaviour<moveDown>()) slide->DOit();

  // Each band that applies restarts the music in ascending order; the last one is heard.
  const kv::Object slowDown = ui.powerUp(hud::PowerUp::SlowDown);
  if (L <= kSecondBand) {
    slowDown.setActive(true);
    playMusic(gm, 0);
  }
  if (L >= kSecondBand) {
    playMusic(gm, 1);
    slowDown.setActive(true);
  }
  if (L >= kThirdBand) {
    slowDown.setActive(true);
    playMusic(gm, 2);
  } else {
    slowDown.setActive(false);
  }
  if (L >= kFourthBand) {
    playMusic(gm, 3);
    ui[hud::Part::EagleVision].setActive(true);
  } else {
    ui[hud::Part::EagleVision].setActive(false);
  }

  if (keys::has(keys::highlevel)) highLevel = keys::load(keys::highlevel);
  if (L > highLevel) keys::store(keys::StarsCollected, gm.winningStars);

  setMovement(gm.player, true);
  gm.player.find<kv::Animator>().setBool("Win", false);
  light.setActive(false);

  keys::store(keys::CollectedCoins, gm.Coins);

  for (int star = 0; star < 3; ++star) hud::entry(gm.Stars, star).setActive(false);
  ui[hud::Part::Victory].setActive(false);
  gm.tutoaudio.setActive(false);
  gm.cameraMain.setActive(false);
  gm.virtualCamera.setActive(true);
  ui[hud::Part::Joystick].setActive(true);
  ui[hud::Part::Light].setActive(true);
  ui[hud::Part::Buttonnn].setActive(false);
  ui[hud::Part::Txt].setActive(false);
  if (tutorial* script = gm.player.behaviour<tutorial>()) script->setEnabled(false);
  group.setActive(true);
  ui.tutorialGate.setActive(true);

  // The coins left to take decide the stars of the next victory.
  gm.starscoinss = 0;
  hud::forEachLevelChild(gm.levels, [&gm](kv::Object c) {
    if (isCoin(c)) gm.starscoinss += 1;
  });
}

// ---- revive ----

void GUIevents::Revive() {
  GameManager* gm = hud::record();
  if (!gm) {
    kv::log("GUIevents.Revive: no GameManager");
    return;
  }
  if (collisiondetection* rules = gm->player.behaviour<collisiondetection>()) rules->StopIt();
  gm->GameOver.setActive(false);
  view().gameOverOffer.setActive(false);
  levelMusic(*gm).resume();
  start(ReadyToContinue());
}

// The player walks again after 1.5 s; walls and spikes see it again only 4 s later.
kv::TimedSequence GUIevents::ReadyToContinue() {
  if (GameManager* gm = hud::record()) {
    gm->player.find<kv::Animator>().setTrigger("Revive");
    gm->player.get<kv::Collider>().setEnabled(false);
  }
  co_await kv::seconds(1.5);
  if (GameManager* gm = hud::record()) setMovement(gm->player, true);
  view()[hud::Part::Joystick].setActive(true);
  co_await kv::seconds(4);
  if (GameManager* gm = hud::record()) gm->player.get<kv::Collider>().setEnabled(true);
}
