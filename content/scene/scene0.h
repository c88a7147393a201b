// Scene 0, the only scene: the menu, everything needed to play, the camera rig, the ads.
// buildScene0() runs at every scene load. It creates the main roots in scene order, in
// menu mode, then each part fills its roots; references across parts go through Scene0.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace content {

struct Scene0 {
  // roots, in scene order
  kv::Object mainCamera;     // tagged "MainCamera": the camera, the rig's brain, the audio listener
  kv::Object menu;           // the menu controller's object: every menu screen (menu mode)
  kv::Object dungeon;        // `Dungeon`, the menu's backdrop scene (menu mode)
  kv::Object virtualCamera;  // `virtualCamera`, the play camera rig (play mode)
  kv::Object ui;             // `UI`, the play HUD, carrying GUIevents (play mode)
  kv::Object levelss;        // `levelss`, the container of all level containers (play mode)
  kv::Object manager;        // `Manager`, carrying GameManager (play mode)
  kv::Object adsManager;     // carries InterAd
  kv::Object rewarded;       // carries RewardedAd
  kv::Object banner;         // carries AdsInitializer
  kv::Object templates;      // inactive: character skins, the pooled sound player, effect templates

  // filled by the play part, for the others
  kv::Object levels;                    // GameManager.levels (child N = level N); inside levelss
  std::vector<kv::Object> checkPoints;  // start point of level N
  std::vector<kv::Object> overviewCameras;
  std::vector<bool> refusedLevels;  // level N's file was refused: its container is empty
  struct LevelSpan {
    kv::Vec3 low, high;            // the grid's corners, floor top
    std::optional<kv::Vec3> goal;  // where the "win" trigger stands, if the level has one
  };
  std::vector<LevelSpan> levelSpans;  // of level N, for framing its overview camera
  kv::Object levelLight;              // GameManager.lightt, the light shown at victory
  kv::Object powerLight;              // GUIevents.light, the light of the light power-up
  kv::Object tutorialCamera;          // GameManager.cameraMain
  kv::Object tutorialVoice;           // GameManager.tutoaudio

  // filled by the HUD and menu parts, for the ad controllers
  kv::Object victoryBonusButton;  // RewardedAd.ClickButton (victory panel)
  kv::Object menuRewardButton;    // RewardedAd.rewardButton (the menu's timed reward)
  kv::Object menuRewardImage;     // RewardedAd.image
  kv::Object internetNotice;      // RewardedAd.internetConnection (the menu's notice)
};

// The level files are read from this folder (content/levels by default).
void setLevelFolder(const std::string& folder);
const std::string& levelFolder();

void buildScene0();

// the parts, in the order buildScene0 runs them
void buildPlay(Scene0& s);  // levels, characters, camera rig, GameManager, the sound pool
void buildHud(Scene0& s);   // the play HUD's children and GUIevents
void buildMenu(Scene0& s);  // menu screens, UIManager, the shops, the backdrop
void buildAds(Scene0& s);   // the ad controllers
// after buildHud: each overview camera moved so that its level's start and goal show clear
// of the HUD's controls
void frameOverviewCameras(Scene0& s);
// after buildHud: the contact rules and the tutorial on every character, the victory bonus
void decorateHudPanels(Scene0& s);

}  // namespace content
