/*
 * Builds a play run from the save when play mode starts, then keeps the coin label current and
 * plays sounds through the pool. onCreated publishes the record, and onBegin loads the counts and
 * runs the set-up steps in a fixed order, since later ones depend on the level and character
 * chosen by earlier ones. The member runLoaded_ separates the time before the save was read from
 * the time after, which matters to levels built late and to quitting. Two timed sequences run
 * beside the frames: one tallies the level's coins, the other frees sound players.
 */
#include "play/GameManager.h"
#include "flow/Counts.h"

#include <cstddef>
#include <string>

#include "flow/Keys.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "play/CountLabel.h"
#include "play/HudLayout.h"
#include "play/SoundFXpooler.h"

namespace {

// The first level of each music band; from the third band on the slow-down button shows,
// from the fourth the eagle-vision button.
constexpr std::int32_t kSecondBand = 10;
constexpr std::int32_t kThirdBand = 20;
constexpr std::int32_t kFourthBand = 30;

// Three tags count as a coin for the tally in ChangeBlendTime.
bool isCoin(const kv::Object& o) { return o.compareTag("coin") || o.compareTag("CoinFirsts") || o.compareTag("CoinTuto"); }

// Only ever switches a button off: with a count of 1 or more the button keeps the state it had.
void makeUnpressableWhenSpent(kv::Object button, std::int32_t count) {
  if (count <= 0) button.find<kv::Button>().setInteractable(false);
}

}  // namespace

// These strings are the names the fields are reached by, so renaming a member must leave its
// string alone. The member runLoaded_ is not listed and stays internal.
void GameManager::describe(kv::ClassBuilder<GameManager>& c) {
  c.instanceRef("instance", &GameManager::instance)
      .field("lightt", &GameManager::lightt)
      .field("coinsss", &GameManager::coinsss)
      .field("coins", &GameManager::coins)
      .field("player", &GameManager::player)
      .field("levels", &GameManager::levels)
      .field("levelCheckPoints", &GameManager::levelCheckPoints)
      .field("cameras", &GameManager::cameras)
      .field("MainCanvas", &GameManager::MainCanvas)
      .field("VFX", &GameManager::VFX)
      .field("CheckpointIndex", &GameManager::CheckpointIndex)
      .field("level", &GameManager::level)
      .field("Skins", &GameManager::Skins)
      .field("CoinObjects", &GameManager::CoinObjects)
      .field("musicLevels", &GameManager::musicLevels)
      .field("Coins", &GameManager::Coins)
      .field("CoinTutorial", &GameManager::CoinTutorial)
      .field("skinIndex", &GameManager::skinIndex)
      .field("visibilityTimes", &GameManager::visibilityTimes)
      .field("AntiWallTimes", &GameManager::AntiWallTimes)
      .field("AntiObstaclesTimes", &GameManager::AntiObstaclesTimes)
      .field("SlowDownTimes", &GameManager::SlowDownTimes)
      .field("EagleVisionTimes", &GameManager::EagleVisionTimes)
      .field("internetKayna", &GameManager::internetKayna)
      .field("brain", &GameManager::brain)
      .field("Victory", &GameManager::Victory)
      .field("GameOver", &GameManager::GameOver)
      .field("hasWon", &GameManager::hasWon)
      .field("winningStars", &GameManager::winningStars)
      .field("Stars", &GameManager::Stars)
      .field("coinsCollected", &GameManager::coinsCollected)
      .field("Fill", &GameManager::Fill)
      .field("deathTimes", &GameManager::deathTimes)
      .field("virtualCameraBase", &GameManager::virtualCameraBase)
      .field("clips", &GameManager::clips)
      .field("cameraMain", &GameManager::cameraMain)
      .field("virtualCamera", &GameManager::virtualCamera)
      .field("tutoaudio", &GameManager::tutoaudio)
      .field("starscoinss", &GameManager::starscoinss);
}

void GameManager::onCreated() {
  instance = this;
  kv::time::setScale(1);
  // The mark is left by onAppQuit. Erasing it before the load makes one quit send the player to
  // scene 0 once, not at every later start.
  if (keys::has(keys::MenuReturn)) {
    keys::erase(keys::MenuReturn);
    kv::loadScene(0);
  }
  const hud::HudView& ui = hud::viewOf(MainCanvas);
  // The save is read only in onBegin, so these labels show the record's initial counts until
  // onBegin writes them again.
  writeCounters(ui[hud::Part::EagleVision], ui[hud::Part::Light]);
  coinsss = kv::findWithTag("CoinFirsts");
}

void GameManager::onBegin() {
  // Coins carry over only on a restart; otherwise the record keeps the value it started with.
  if (keys::has(keys::Restart)) Coins = keys::load(keys::CollectedCoins);
  CheckpointIndex = keys::load(keys::levelSelector);
  visibilityTimes = keys::load(keys::visibilityTimes);
  AntiWallTimes = keys::load(keys::AntiWallTimes);
  AntiObstaclesTimes = keys::load(keys::AntiObstaclesTimes);
  SlowDownTimes = keys::load(keys::SlowDownTimes);
  EagleVisionTimes = keys::load(keys::EagleVisionTimes);
  winningStars = keys::load(keys::StarsCollected);
  // Must be set before placeCharacter switches a level on: pieces built at that moment arrive
  // through levelBuilt, which removes taken coins only when this is true.
  runLoaded_ = true;

  removeTaken(CoinObjects);

  starscoinss = 0;
  startMusicAndLatePowerUps(CheckpointIndex);

  const hud::HudView& ui = hud::viewOf(MainCanvas);
  makeUnpressableWhenSpent(ui.powerUp(hud::PowerUp::SlowDown), SlowDownTimes);
  makeUnpressableWhenSpent(ui.powerUp(hud::PowerUp::AntiObstacle), AntiObstaclesTimes);
  makeUnpressableWhenSpent(ui.powerUp(hud::PowerUp::AntiWall), AntiWallTimes);
  makeUnpressableWhenSpent(ui[hud::Part::EagleVision], EagleVisionTimes);
  writeCounters(ui[hud::Part::EagleVision], ui[hud::Part::Light]);

  // The order matters: removeCollected looks only into the level placeCharacter switched on, and
  // prepareHud looks for the tutorial script on the character it put in player.
  placeCharacter();
  removeCollected();
  prepareHud(CheckpointIndex);

  // Each run adds two lights to the saved count, held in the record and not stored here. With 3
  // saved, writeCounters wrote "3X" above, so the label is written again as "5X". The button is
  // checked only now because a saved 0 has become 2 and must stay pressable.
  visibilityTimes = counts::add(keys::load(keys::visibilityTimes), 2);
  play::writeCount(ui[hud::Part::Light], visibilityTimes);
  makeUnpressableWhenSpent(ui[hud::Part::Light], visibilityTimes);

  start(ChangeBlendTime());
}

// A label shows the count at the moment of the call, so any later change to a count needs its own
// write.
void GameManager::writeCounters(kv::Object eagleVision, kv::Object light) {
  play::writeCount(eagleVision, EagleVisionTimes);
  play::writeCount(light, visibilityTimes);
  const hud::HudView& ui = hud::viewOf(MainCanvas);
  play::writeCount(ui.powerUp(hud::PowerUp::SlowDown), SlowDownTimes);
  play::writeCount(ui.powerUp(hud::PowerUp::AntiWall), AntiWallTimes);
  play::writeCount(ui.powerUp(hud::PowerUp::AntiObstacle), AntiObstaclesTimes);
}

void GameManager::startMusicAndLatePowerUps(std::int32_t levelNumber) {
  std::size_t band = 0;
  // Tested from the highest band down, because level 35 would pass all three tests. Level 9 stays
  // in band 0, 10 gives 1, 25 gives 2 and 30 gives 3.
  if (levelNumber >= kFourthBand) band = 3;
  else if (levelNumber >= kThirdBand) band = 2;
  else if (levelNumber >= kSecondBand) band = 1;
  if (band < musicLevels.size()) {
    const kv::AudioPlayer music = object().get<kv::AudioPlayer>();
    music.setClip(musicLevels[band]);
    music.play();
  } else {
    // A short clip list costs only the music; the buttons below are still set.
    kv::log("GameManager: no musicLevels entry " + std::to_string(band) + " for level " + std::to_string(levelNumber));
  }
  const hud::HudView& ui = hud::viewOf(MainCanvas);
  // Set both ways, so a button left on in the scene is hidden at lower levels: level 25 shows
  // slow-down but not eagle vision.
  ui.powerUp(hud::PowerUp::SlowDown).setActive(levelNumber >= kThirdBand);
  ui[hud::Part::EagleVision].setActive(levelNumber >= kFourthBand);
}

void GameManager::placeCharacter() {
  skinIndex = keys::load(keys::isEquipped);
  // The skin shop stores only numbers it has a character for (0 to 12), and the scene has one
  // for each; any other value is a damaged save, and the default character plays rather than
  // none.
  if ((skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= Skins.size()) && !Skins.empty()) {
    kv::log("GameManager: \"isEquipped\" holds " + std::to_string(skinIndex) + ", no such character; the default one plays");
    skinIndex = 0;
  }
  // With no Skins at all the index was left as loaded, so the range is tested again; player then
  // stays the object it already was.
  if (skinIndex >= 0 && static_cast<std::size_t>(skinIndex) < Skins.size()) {
    const kv::Object skin = Skins[static_cast<std::size_t>(skinIndex)];
    const kv::Object copy = kv::instantiate(skin, skin.position(), skin.rotation());
    if (copy) {
      player = copy;
      // The camera has to follow the copy, as the entry in Skins is only the template.
      virtualCameraBase.setFollow(copy);
    }
  }
  for (std::size_t n = 0; n < levelCheckPoints.size(); ++n) {
    // Checkpoints and the children of levels are paired by position, so both must keep the same
    // order. At most one level comes on; an index matching no checkpoint leaves them all off and
    // the character unmoved.
    const bool chosen = static_cast<std::int64_t>(n) == CheckpointIndex;
    levels.child(static_cast<int>(n)).setActive(chosen);
    if (chosen) player.setPosition(levelCheckPoints[n].position());
  }
}

// One-time coins taken in earlier runs stay taken, in every level.
void GameManager::removeTaken(const std::vector<kv::Object>& oneTimeCoins) {
  kv::PrefsStore& prefs = kv::prefs();
  for (const kv::Object& o : oneTimeCoins)
    if (o && prefs.contains(keys::collected(o))) kv::destroy(o);
}

// A level built after set-up began (the next level, reached by continuing) loses its taken
// one-time coins at once, as the levels built before it lost theirs at set-up.
void GameManager::levelBuilt(const std::vector<kv::Object>& oneTimeCoins, kv::Object tutorialCoin) {
  // Most levels hold no tutorial coin, and an empty handle must not replace one handed over
  // earlier.
  if (tutorialCoin) CoinTutorial = tutorialCoin;
  CoinObjects.insert(CoinObjects.end(), oneTimeCoins.begin(), oneTimeCoins.end());
  // Before the save is in, the coins just wait in CoinObjects for the removeTaken call in onBegin.
  if (runLoaded_) removeTaken(oneTimeCoins);
}

// Collectibles taken in earlier runs are remembered under their own names.
void GameManager::removeCollected() {
  kv::PrefsStore& prefs = kv::prefs();
  for (int i = 0, n = levels.childCount(); i < n; ++i) {
    const kv::Object level = levels.child(i);
    // Skipped before its children are asked for, since looking into a level that is off would
    // build its pieces.
    if (!level.activeInHierarchy()) continue;
    for (int j = 0, m = level.childCount(); j < m; ++j) {
      const kv::Object item = level.child(j);
      if (prefs.contains(keys::collected(item))) kv::destroy(item);
    }
  }
}

void GameManager::prepareHud(std::int32_t levelNumber) {
  // Null when the character carries no such script, hence the tests in both branches.
  kv::Behaviour* script = player.behaviourNamed("tutorial");
  const hud::HudView& ui = hud::viewOf(MainCanvas);
  // Level 0 is the tutorial; every other level gets the full controls at once.
  if (levelNumber != 0) {
    tutoaudio.setActive(false);
    cameraMain.setActive(false);
    virtualCamera.setActive(true);
    ui[hud::Part::Joystick].setActive(true);
    ui[hud::Part::Light].setActive(true);
    ui[hud::Part::Buttonnn].setActive(false);
    ui[hud::Part::Txt].setActive(false);
    if (script) script->setEnabled(false);
    // Shows the group only; each button keeps its own state, so at level 5 the slow-down button
    // hidden by startMusicAndLatePowerUps stays hidden.
    ui[hud::Part::PowerUps].setActive(true);
    return;
  }
  if (keys::has(keys::DestroyCoin)) kv::destroy(CoinTutorial);
  tutoaudio.setActive(true);
  virtualCamera.setActive(true);
  ui[hud::Part::Joystick].setActive(false);
  ui[hud::Part::Light].setActive(false);
  ui[hud::Part::Buttonnn].setActive(true);
  ui[hud::Part::Txt].setActive(true);
  ui.tutorialGate.setActive(false);
  if (script) script->setEnabled(true);
  ui[hud::Part::PowerUps].setActive(false);
}

// Runs beside the frames, so starscoinss stays 0 for the first second. The tally then covers the
// direct children of the level that is on, after set-up has removed those taken in earlier runs:
// three tagged coins among five children add 3.
kv::TimedSequence GameManager::ChangeBlendTime() {
  co_await kv::seconds(1);
  brain.setDefaultBlend(1);
  for (int i = 0, n = levels.childCount(); i < n; ++i) {
    const kv::Object level = levels.child(i);
    if (!level.activeInHierarchy()) continue;
    for (int j = 0, m = level.childCount(); j < m; ++j) {
      const kv::Object item = level.child(j);
      if (!item || !isCoin(item)) continue;
      ++starscoinss;
      kv::log(item.name());
    }
  }
}

// Rewritten each frame, so code that changes Coins need not touch the label; 12 reads "12 LC".
void GameManager::onFrame() { coins.setText(play::coinText(Coins)); }

void GameManager::onAppQuit() {
  // A quit in the very frame play mode came up (a restart's reload) finds a record that has
  // not read the save yet: its zeros must not overwrite the player's stars and coins.
  if (runLoaded_) {
    keys::store(keys::StarsCollected, winningStars);
    keys::store(keys::CollectedCoins, Coins);
  }
  // Done even when the save was never read: the first two marks must not outlive this session, and
  // the third makes the next onCreated load scene 0.
  keys::erase(keys::SkipMenu);
  keys::erase(keys::Restart);
  keys::raise(keys::MenuReturn);
}

// The argument is ignored, so the marks are dropped whichever value is passed.
void GameManager::onAppPause(bool /*paused*/) {
  keys::erase(keys::Restart);
  keys::erase(keys::SkipMenu);
}

// A sound is dropped silently when there is no pool or no free player.
void GameManager::PlaySound(kv::AudioClip Sound, kv::Vec3 OwnerPos) {
  SoundFXpooler* pool = SoundFXpooler::current.get();
  if (!pool) return;
  const kv::Object pooled = pool->GetpooledObject();
  if (!pooled) return;
  const kv::AudioPlayer audio = pooled.get<kv::AudioPlayer>();
  if (!audio) {
    // It would stay busy for ever: nothing could tell when its sound ends.
    kv::log("GameManager.PlaySound: pooled object " + pooled.name() + " has no audio player");
    return;
  }
  pooled.setPosition(OwnerPos);
  // An active object counts as busy, so the pool will not give this player to another sound until
  // DisableSound switches it off.
  pooled.setActive(true);
  audio.playOneShot(Sound, 1.0f);
  start(DisableSound(audio));
}

// Polls every half second, so a player is freed up to that much late: a clip of 1.2 seconds gives
// it back after about 1.5.
kv::TimedSequence GameManager::DisableSound(kv::AudioPlayer audio) {
  while (audio.isPlaying()) co_await kv::seconds(0.5);
  audio.object().setActive(false);
}
