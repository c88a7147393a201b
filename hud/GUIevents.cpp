// The HUD's hooks, its settings (volumes, pause) and the tutorial skip. The power-ups are in
// GUIevents_powerups.cpp, the ways out of an attempt in GUIevents_attempt.cpp.
#include "hud/GUIevents.h"

#include <string>

#include "flow/Keys.h"
#include "hud/HudScan.h"
#include "hud/tutorial.h"
#include "platform/app.h"
#include "platform/time.h"

namespace {

constexpr float kDefaultDuration = 5.0f;
constexpr std::string_view kMusicParam = "MyExposedParam";
constexpr std::string_view kSfxParam = "VolumeSFX";

// A duration the shop has never written lasts the default five seconds.
float storedDuration(keys::Int key) {
  return keys::has(key) ? static_cast<float>(keys::load(key)) : kDefaultDuration;
}

}  // namespace

void GUIevents::describe(kv::ClassBuilder<GUIevents>& c) {
  c.field("vision", &GUIevents::vision)
      .field("main", &GUIevents::main)
      .field("cameraMain", &GUIevents::cameraMain)
      .field("light", &GUIevents::light)
      .field("virtualCamera", &GUIevents::virtualCamera)
      .field("tmp", &GUIevents::tmp)
      .field("highLevel", &GUIevents::highLevel)
      .field("AdsManager", &GUIevents::AdsManager)
      .field("volume", &GUIevents::volume)
      .field("audio", &GUIevents::audio)
      .field("sfx", &GUIevents::sfx)
      .field("adstime", &GUIevents::adstime)
      .field("musicSlider", &GUIevents::musicSlider)
      .field("SFXSlider", &GUIevents::SFXSlider)
      .field("SlowDuration", &GUIevents::SlowDuration)
      .field("lightActivation", &GUIevents::lightActivation)
      .field("eagleduration", &GUIevents::eagleduration)
      .field("bakaraSpeed", &GUIevents::bakaraSpeed)
      .field("bladeSpeed", &GUIevents::bladeSpeed)
      .field("AntiWallDuration", &GUIevents::AntiWallDuration)
      .field("NoObstacleDuration", &GUIevents::NoObstacleDuration)
      .op("OnActivatingLight", &GUIevents::OnActivatingLight)
      .op("ShowTraps", &GUIevents::ShowTraps)
      .op("SlowDown", &GUIevents::SlowDown)
      .op("AntiWall", &GUIevents::AntiWall)
      .op("NoObstacles", &GUIevents::NoObstacles)
      .op("SkipTuto", &GUIevents::SkipTuto)
      .op("BackToMenu", &GUIevents::BackToMenu)
      .op("Restart", &GUIevents::Restart)
      .op("Continue", &GUIevents::Continue)
      .op("PauseGame", &GUIevents::PauseGame)
      .op("Resume", &GUIevents::Resume)
      .op("ChangeVolumeMusic", &GUIevents::ChangeVolumeMusic)
      .op("ChangeVolumeSFX", &GUIevents::ChangeVolumeSFX)
      .op("SaveVolumes", &GUIevents::SaveVolumes)
      .op("Revive", &GUIevents::Revive);
}

// ---- hooks ----

// On the restart path the HUD comes up before the play-mode record: the button is set and
// the allowance is left to the record's own start value and to onFrame.
void GUIevents::onCreated() {
  const bool online = kv::app().internetReachable();
  hud::setPressable(view().victoryBonus, online);
  if (GameManager* gm = hud::record()) gm->deathTimes = online ? 1 : 2;
}

void GUIevents::onBegin() {
  lightActivation = storedDuration(keys::visibilityDuration);
  AntiWallDuration = storedDuration(keys::antiWallDuration);
  NoObstacleDuration = storedDuration(keys::AntiObstaclesDuration);
  SlowDuration = storedDuration(keys::SlowDownDuration);
  eagleduration = storedDuration(keys::EagleVisionDuration);

  musicSlider.setValue(keys::load(keys::music));
  SFXSlider.setValue(keys::load(keys::SFX));
  // Read back: a stored value outside a slider's range reaches the mixer as the slider limited it.
  audio.setFloat(kMusicParam, musicSlider.value());
  sfx.setFloat(kSfxParam, SFXSlider.value());
}

// A connection lost during the run takes the revive away for good.
void GUIevents::onFrame() {
  if (kv::app().internetReachable()) return;
  hud::setPressable(view().victoryBonus, false);
  if (GameManager* gm = hud::record()) gm->deathTimes = 2;
}

const hud::HudView& GUIevents::view() const {
  if (view_.canvas != object()) view_ = hud::HudView::resolve(object());
  return view_;
}

// ---- settings ----

void GUIevents::PauseGame() { kv::time::setScale(0); }

void GUIevents::Resume() { kv::time::setScale(1); }

void GUIevents::ChangeVolumeMusic(float volume) { audio.setFloat(kMusicParam, volume); }

void GUIevents::ChangeVolumeSFX(float volume) { sfx.setFloat(kSfxParam, volume); }

void GUIevents::SaveVolumes() {
  keys::store(keys::music, musicSlider.value());
  keys::store(keys::SFX, SFXSlider.value());
}

// ---- tutorial ----

// Level 0 goes on as a plain level with the light; the power-up group stays hidden.
void GUIevents::SkipTuto() {
  cameraMain.setActive(false);
  virtualCamera.object().setActive(true);
  const hud::HudView& ui = view();
  ui[hud::Part::Joystick].setActive(true);
  ui[hud::Part::Light].setActive(true);
  ui[hud::Part::Buttonnn].setActive(false);
  ui[hud::Part::Txt].setActive(false);
  if (GameManager* gm = hud::record()) {
    if (tutorial* script = gm->player.behaviour<tutorial>()) script->setEnabled(false);
    gm->tutoaudio.setActive(false);
  } else {
    kv::log("GUIevents.SkipTuto: no GameManager for the player and the tutorial voice");
  }
  ui.tutorialGate.setActive(true);
}
