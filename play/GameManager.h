// The play-mode record and controller: builds the play run when play mode starts and is
// the shared state every play-mode behaviour reaches through `instance`.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/registry.h"
#include "platform/ui.h"

class GameManager : public kv::BehaviourOf<GameManager> {
 public:
  static constexpr std::string_view kClassName = "GameManager";

  static inline kv::Ref<GameManager> instance;
  kv::Object lightt;
  std::vector<kv::Object> coinsss;
  kv::Text coins;
  kv::Object player;
  kv::Object levels;
  std::vector<kv::Object> levelCheckPoints;
  std::vector<kv::Object> cameras;
  kv::Object MainCanvas;
  std::vector<kv::Object> VFX;
  std::int32_t CheckpointIndex = 0;
  std::int32_t level = 0;
  std::vector<kv::Object> Skins;
  std::vector<kv::Object> CoinObjects;
  std::vector<kv::AudioClip> musicLevels;
  std::int32_t Coins = 0;
  kv::Object CoinTutorial;
  std::int32_t skinIndex = 0;
  std::int32_t visibilityTimes = 0;
  std::int32_t AntiWallTimes = 0;
  std::int32_t AntiObstaclesTimes = 0;
  std::int32_t SlowDownTimes = 0;
  std::int32_t EagleVisionTimes = 0;
  bool internetKayna = false;
  kv::CameraBrain brain;
  kv::Object Victory;
  kv::Object GameOver;
  std::int32_t hasWon = 0;
  std::int32_t winningStars = 0;
  std::vector<kv::Object> Stars;
  std::int32_t coinsCollected = 0;
  kv::Image Fill;
  std::int32_t deathTimes = 1;
  kv::VirtualCamera virtualCameraBase;
  std::vector<kv::AudioClip> clips;
  kv::Object cameraMain;
  kv::Object virtualCamera;
  kv::Object tutoaudio;
  std::int32_t starscoinss = 0;

  // hooks
  void onCreated() override;
  void onBegin() override;
  void onFrame() override;
  void onAppQuit() override;
  void onAppPause(bool paused) override;

  // A level's pieces are built when it first comes on or is looked into (content/scene): its
  // one-time coins join CoinObjects then, and the level holding the tutorial coin hands it over.
  void levelBuilt(const std::vector<kv::Object>& oneTimeCoins, kv::Object tutorialCoin);

  // Plays a clip once at a world position through the sound pool.
  void PlaySound(kv::AudioClip Sound, kv::Vec3 OwnerPos);

  static void describe(kv::ClassBuilder<GameManager>& c);

 private:
  bool runLoaded_ = false;  // onBegin has read the saved counts into this record
  kv::TimedSequence ChangeBlendTime();
  kv::TimedSequence DisableSound(kv::AudioPlayer audio);

  // set-up steps
  void writeCounters(kv::Object eagleVision, kv::Object light);
  void startMusicAndLatePowerUps(std::int32_t levelNumber);
  void placeCharacter();
  void removeCollected();
  static void removeTaken(const std::vector<kv::Object>& oneTimeCoins);
  void prepareHud(std::int32_t levelNumber);
};
