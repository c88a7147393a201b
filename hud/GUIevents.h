// The play HUD controller: the power-ups and the controls of an attempt.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/postfx.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "play/HudLayout.h"

class GameManager;

class GUIevents : public kv::BehaviourOf<GUIevents>, public hud::HudController {
 public:
  static constexpr std::string_view kClassName = "GUIevents";

  kv::Object vision;
  kv::Object main;
  kv::Object cameraMain;
  kv::Object light;
  kv::VirtualCamera virtualCamera;
  kv::MotionBlur tmp;
  // Loaded from the save when a level is entered; only a level above it stores the winning stars.
  std::int32_t highLevel = 0;
  kv::Object AdsManager;
  kv::PostVolume volume;
  kv::AudioMixer audio;
  kv::AudioMixer sfx;
  // Counts continues. Starting from 0 with ads not removed, the fourth Continue finds 3, shows an
  // interstitial and leaves 1, so the next one comes at the seventh.
  std::int32_t adstime = 0;
  kv::Slider musicSlider;
  kv::Slider SFXSlider;
  // onBegin overwrites this and the other power-up durations from the save, so values set in the
  // scene do not last.
  float SlowDuration = 0;
  float lightActivation = 0;
  float eagleduration = 0;
  float bakaraSpeed = 0;
  float bladeSpeed = 0;
  float AntiWallDuration = 0;
  float NoObstacleDuration = 0;

  // hooks
  void onCreated() override;
  void onBegin() override;
  void onFrame() override;

  // power-ups
  void OnActivatingLight();
  void ShowTraps();
  void SlowDown();
  void AntiWall();
  void NoObstacles();

  // attempt controls and settings
  void SkipTuto();
  void BackToMenu();
  void Restart();
  void Continue();
  void PauseGame();
  void Resume();
  void ChangeVolumeMusic(float volume);
  void ChangeVolumeSFX(float volume);
  // Slider changes reach the mixers at once but are saved only by this call.
  void SaveVolumes();
  void Revive();

  static void describe(kv::ClassBuilder<GUIevents>& c);

  // the HUD's children, resolved from its table the first time they are asked for
  const hud::HudView& view() const override;
  bool lightIsOn() const override { return light.activeInHierarchy(); }

 private:
  // Mutable because the const view() fills it, and fills it again if its canvas is not this
  // object.
  mutable hud::HudView view_;
  kv::TimedSequence TefiDew();
  kv::TimedSequence Tefitrap();
  kv::TimedSequence SpeedUp(float ActionDuration);
  kv::TimedSequence wallActive(float ActionDuration);
  kv::TimedSequence ObstaclesAreBack(float ActionDuration);
  // Looks the GameManager up again after each wait instead of holding a pointer across it.
  kv::TimedSequence ReadyToContinue();

  void showInterstitial();
  void leavePlay(bool online);
  // Switches on level child L and switches off child L - 1, then recounts the coins left for the
  // next victory's stars.
  void enterLevel(GameManager& gm, std::int32_t L);
};
