// The play HUD: the children the play-mode code reaches by position and by name, laid out
// for a phone held landscape (reference canvas 1920 x 1080, y up, offsets from the anchor).
#include <string>
#include <utility>
#include <vector>

#include "content/scene/scene0.h"
#include "hud/GUIevents.h"
#include "hud/MoveUI.h"
#include "hud/moveDown.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/postfx.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "play/GameManager.h"

namespace content {

namespace {

constexpr kv::Colour kPanel{0.08f, 0.09f, 0.13f, 0.92f};
constexpr kv::Colour kStrip{0.08f, 0.09f, 0.13f, 0.6f};
constexpr kv::Colour kGold{1.0f, 0.85f, 0.35f, 1};

kv::Object element(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h) {
  const kv::Object o = kv::createObject(name, parent);
  o.add<kv::UiRect>().set(ax, ay, ox, oy, w, h);
  return o;
}

kv::Text label(kv::Object parent, const std::string& text, float size, kv::Colour colour = kv::Colour::white()) {
  const kv::Object o = kv::createObject("Label", parent);
  o.add<kv::UiRect>().setStretch();
  const kv::Text t = o.add<kv::Text>();
  t.setText(text);
  t.setSize(size);
  t.setColour(colour);
  return t;
}

kv::Object picture(kv::Object o, const std::string& name) {
  o.add<kv::Image>().setPicture(name);
  return o;
}

kv::Object button(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h,
                  const std::string& pictureName, kv::Binding binding) {
  const kv::Object o = picture(element(name, parent, ax, ay, ox, oy, w, h), pictureName);
  o.add<kv::Button>().bind(std::move(binding));
  return o;
}

// A power-up button: its count label ("3X") sits in its lower right corner.
kv::Object powerUpButton(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float size,
                         const std::string& pictureName, kv::Binding binding) {
  const kv::Object b = button(name, parent, ax, ay, ox, oy, size, size, pictureName, std::move(binding));
  const kv::Object count = element("Count", b, 1, 0, -size * 0.2f, size * 0.15f, size * 0.5f, size * 0.3f);
  const kv::Text t = count.add<kv::Text>();
  t.setText("0X");
  t.setSize(size * 0.24f);
  t.setColour(kGold);
  return b;
}

kv::Binding hud(const Scene0& s, std::string operation) { return kv::Binding{s.ui, "GUIevents", std::move(operation)}; }

kv::Binding volumeChange(const Scene0& s, std::string operation) {
  kv::Binding b{s.ui, "GUIevents", std::move(operation)};
  b.arg = kv::Binding::Arg::EventValue;
  return b;
}

kv::Slider volumeSlider(const std::string& name, kv::Object parent, float oy, const std::string& icon, kv::Binding b) {
  const kv::Object row = element(name, parent, 0.5f, 1, 0, oy, 420, 70);
  picture(element("Icon", row, 0, 0.5f, 35, 0, 60, 60), icon);
  const kv::Object bar = element("Slider", row, 0, 0.5f, 245, 0, 330, 40);
  const kv::Slider slider = bar.add<kv::Slider>();
  slider.setRange(-80, 0);  // decibels, as the mixers take them
  slider.setValueWithoutNotify(0);
  slider.bind(std::move(b));
  return slider;
}

struct HudParts {
  kv::Text coins;
  kv::Object victory;
  std::vector<kv::Object> stars;
  kv::Object gameOver;
  kv::Image fill;
  kv::Slider music;
  kv::Slider effects;
};

void buildVictory(Scene0& s, HudParts& p) {
  p.victory = element("Victory", s.ui, 0.5f, 0.5f, 0, 0, 900, 700);
  p.victory.get<kv::UiRect>().setBackground(kPanel);
  label(element("Title", p.victory, 0.5f, 1, 0, -80, 800, 100), "LEVEL COMPLETE", 64);
  // child 1: the victory bonus, paid by a rewarded ad
  const kv::Object bonus =
      button("Bonus", p.victory, 0.5f, 0, -220, 110, 300, 110, "video", kv::Binding{s.rewarded, "RewardedAd", "ShowAd"});
  label(bonus, "+10 LC", 40, kGold);
  s.victoryBonusButton = bonus;
  const kv::Object next = button("Continue", p.victory, 0.5f, 0, 180, 110, 360, 110, "play", hud(s, "Continue"));
  label(next, "CONTINUE", 44);
  // child 3: the coins of the run
  const kv::Object coinRow = element("Coins", p.victory, 0.5f, 0.5f, 0, -90, 500, 80);
  coinRow.add<kv::Text>().setSize(52);
  coinRow.get<kv::Text>().setColour(kGold);
  for (int i = 0; i < 3; ++i) {
    // each star shows in its own slot, so the stars not earned read as empty places
    const kv::Object slot = picture(element("Slot " + std::to_string(i + 1), p.victory, 0.5f, 0.5f,
                                            static_cast<float>(i - 1) * 190, 80 + (i == 1 ? 30.0f : 0.0f), 170, 170),
                                    "star-empty");
    const kv::Object star = picture(element("Star " + std::to_string(i + 1), slot, 0.5f, 0.5f, 0, 0, 170, 170), "star");
    star.get<kv::Image>().setColour(kGold);
    star.setActive(false);
    p.stars.push_back(star);
  }
  button("Menu", p.victory, 0, 1, 70, -70, 100, 100, "home", hud(s, "BackToMenu"));
  p.victory.setActive(false);
}

void buildGameOver(const Scene0& s, HudParts& p) {
  p.gameOver = element("GameOver", s.ui, 0.5f, 0.5f, 0, 0, 900, 700);
  p.gameOver.get<kv::UiRect>().setBackground(kPanel);
  label(element("Title", p.gameOver, 0.5f, 1, 0, -80, 800, 100), "GAME OVER", 64);
  // child 1: the revive offer, with the countdown that runs while it stands
  const kv::Object offer = element("Revive", p.gameOver, 0.5f, 0.5f, 0, 20, 700, 280);
  const kv::Object ring = picture(element("Countdown", offer, 0.5f, 0.5f, -200, 0, 220, 220), "circle");
  ring.get<kv::Image>().setColour({1.0f, 0.4f, 0.35f, 1});
  p.fill = ring.get<kv::Image>();
  const kv::Object watch =
      button("Watch", offer, 0.5f, 0.5f, 130, 0, 380, 130, "video", kv::Binding{s.rewarded, "RewardedAd", "ShowAd"});
  label(watch, "REVIVE", 48);
  const kv::Object again = button("Restart", p.gameOver, 0.5f, 0, -170, 110, 280, 110, "restart", hud(s, "Restart"));
  label(again, "RETRY", 40);
  const kv::Object home = button("Menu", p.gameOver, 0.5f, 0, 170, 110, 280, 110, "home", hud(s, "BackToMenu"));
  label(home, "MENU", 40);
  p.gameOver.setActive(false);
}

}  // namespace

void buildHud(Scene0& s) {
  s.ui.add<kv::UiRect>().setStretch();
  HudParts p;

  // 0: eagle vision, shown from level 30 on
  powerUpButton("EagleVision", s.ui, 1, 0.5f, -110, 150, 130, "eye", hud(s, "ShowTraps"));
  // 1: pause (it also opens the settings card, child 8)
  const kv::Object pause = button("Pause", s.ui, 0, 1, 90, -90, 120, 120, "pause", hud(s, "PauseGame"));
  // 2: the tutorial's lines, with their fade-out
  const kv::Object lines = element("TutorialText", s.ui, 0.5f, 0.78f, 0, 0, 1500, 220);
  lines.add<kv::Text>().setSize(46);
  const kv::Animator fade = lines.add<kv::Animator>();
  fade.setClipSet(kv::ClipSet::FadeOut);
  fade.setEnabled(false);
  // 3: the joystick, under the left thumb
  const kv::Object stick = picture(element("Fixed Joystick", s.ui, 0, 0, 270, 270, 380, 380), "joystick-ring");
  stick.add<kv::Joystick>();
  // its knob is drawn where the stick is: the window's joystick drawing follows its values
  // 4: the light, under the right thumb
  powerUpButton("ActivatingLight", s.ui, 1, 0, -390, 210, 230, "light", hud(s, "OnActivatingLight"));
  // 5: the coins of the run
  const kv::Object coinStrip = element("CoinCounter", s.ui, 0, 1, 360, -90, 300, 100);
  coinStrip.get<kv::UiRect>().setBackground(kStrip);
  picture(element("Icon", coinStrip, 0, 0.5f, 50, 0, 70, 70), "coin");
  const kv::Object coinText = element("Amount", coinStrip, 0, 0.5f, 180, 0, 200, 80);
  p.coins = coinText.add<kv::Text>();
  p.coins.setSize(44);
  p.coins.setColour(kGold);
  // 6: the victory panel
  buildVictory(s, p);
  // 7: slow-down, anti-wall and anti-obstacle, in view for the first 23 s of a level; it sits
  // where moveDown puts it back when it goes (310 up), so a continued level shows it in place
  const kv::Object group = element("PowerUps", s.ui, 1, 0.5f, -110, -230, 160, 460);
  const kv::Animator slide = group.add<kv::Animator>();
  slide.setClipSet(kv::ClipSet::Slide);
  group.addBehaviour<moveDown>().animator = slide;
  powerUpButton("SlowDown", group, 0.5f, 0.5f, 0, 150, 130, "snail", hud(s, "SlowDown"));
  powerUpButton("AntiWall", group, 0.5f, 0.5f, 0, 0, 130, "wall", hud(s, "AntiWall"));
  powerUpButton("AntiObstacle", group, 0.5f, 0.5f, 0, -150, 130, "shield", hud(s, "NoObstacles"));
  // 8: resume and the volumes
  const kv::Object settings = element("Settings", s.ui, 0, 1, 290, -300, 460, 300);
  settings.get<kv::UiRect>().setBackground(kStrip);
  const kv::Object resume = button("Resume", settings, 0.5f, 1, -150, -60, 100, 100, "play", hud(s, "Resume"));
  // the card is open while the game is paused
  settings.setActive(false);
  pause.get<kv::Button>().onClick([settings] { settings.setActive(true); });
  resume.get<kv::Button>().onClick([settings] { settings.setActive(false); });
  resume.get<kv::Button>().bind(hud(s, "SaveVolumes"));  // closing the card keeps the volumes set on it
  button("Save", settings, 0.5f, 1, 150, -60, 100, 100, "check", hud(s, "SaveVolumes"));
  p.music = volumeSlider("Music", settings, -160, "music", volumeChange(s, "ChangeVolumeMusic"));
  p.effects = volumeSlider("Effects", settings, -240, "sound", volumeChange(s, "ChangeVolumeSFX"));
  // 9: 9/0 is hidden while the tutorial runs
  const kv::Object corner = element("Corner", s.ui, 1, 1, -160, -90, 300, 120);
  button("Restart", corner, 0.5f, 0.5f, 70, 0, 120, 120, "restart", hud(s, "Restart"));
  button("Menu", corner, 0.5f, 0.5f, -70, 0, 120, 120, "home", hud(s, "BackToMenu"));
  // 10: a hint card peeking from the top edge: its tab slides it in and goes, OK sends it away
  const kv::Object hint = element("Hint", s.ui, 0.5f, 1, 0, 100, 1000, 160);  // above the top edge: only its tab shows
  hint.get<kv::UiRect>().setBackground(kPanel);
  MoveUI& hintSlide = hint.addBehaviour<MoveUI>();
  hintSlide.offset = {0, -200, 0};
  hintSlide.Inverse = {0, 250, 0};
  hintSlide.Duration = 0.4f;
  label(element("Text", hint, 0.5f, 0.5f, -70, 0, 820, 140), "Look while the light lasts: the way out is dark again soon", 36);
  const kv::Object ok = button("OK", hint, 1, 0.5f, -80, 0, 120, 90, "check", kv::Binding{hint, "MoveUI", "AnimateInverse"});
  label(ok, "OK", 36);
  const kv::Object tab = button("Tab", hint, 0.5f, 0, 0, -30, 160, 60, "arrow-left", kv::Binding{hint, "MoveUI", "Animate"});
  tab.get<kv::Button>().bind(kv::Binding{tab, "MoveUI", "AnimateInverse"});
  tab.addBehaviour<MoveUI>().Duration = 0.4f;  // stays where it is and goes when the card is in
  // 11: the countdown rings over the three buttons of 7
  const kv::Object rings = element("Countdowns", s.ui, 1, 0.5f, -110, -230, 160, 460);
  const float ringY[3] = {150, 0, -150};
  for (int i = 0; i < 3; ++i) {
    const kv::Object ring = picture(element("Countdown " + std::to_string(i), rings, 0.5f, 0.5f, 0, ringY[i], 150, 150), "circle");
    ring.get<kv::Image>().setColour({0.4f, 0.85f, 1.0f, 0.7f});
    ring.setActive(false);
  }
  // the normal view's vignette, and eagle vision's tint that takes its place
  const kv::Object vignette = element("Vignette", s.ui, 0.5f, 0.5f, 0, 0, 1920, 1080);
  vignette.get<kv::UiRect>().setStretch();
  vignette.get<kv::UiRect>().setBackground({0, 0, 0, 0.25f});
  const kv::Object tint = element("EagleTint", s.ui, 0.5f, 0.5f, 0, 0, 1920, 1080);
  tint.get<kv::UiRect>().setStretch();
  tint.get<kv::UiRect>().setBackground({0.8f, 0.1f, 0.05f, 0.18f});
  tint.setActive(false);
  // "txt": the tutorial's heading, with the skip control
  const kv::Object heading = element("txt", s.ui, 0.5f, 0.62f, 0, 0, 1200, 90);
  const kv::Text headingText = heading.add<kv::Text>();
  headingText.setText("TUTORIAL");
  headingText.setSize(48);
  const kv::Object skip = button("Skip", heading, 1, 0.5f, 120, 0, 200, 80, "arrow-right", hud(s, "SkipTuto"));
  label(skip, "SKIP", 36);
  // "Buttonnn": a locked light in the light button's place until the tutorial reveals it
  const kv::Object locked = picture(element("Buttonnn", s.ui, 1, 0, -390, 210, 230, 230), "lock");
  locked.add<kv::Button>().setInteractable(false);
  // the game-over panel
  buildGameOver(s, p);

  GUIevents& controls = s.ui.addBehaviour<GUIevents>();
  controls.vision = tint;
  controls.main = vignette;
  controls.cameraMain = s.tutorialCamera;
  controls.light = s.powerLight;
  controls.virtualCamera = s.virtualCamera.get<kv::VirtualCamera>();
  controls.AdsManager = s.adsManager;
  const kv::PostVolume post = s.mainCamera.add<kv::PostVolume>();
  post.addMotionBlur(0.6f);
  controls.volume = post;
  controls.audio = kv::AudioMixer::named("Music");
  controls.sfx = kv::AudioMixer::named("SFX");
  controls.adstime = 0;
  controls.musicSlider = p.music;
  controls.SFXSlider = p.effects;
  // slow-down: hazards at half their pace, every rotating object at a crawl
  controls.bakaraSpeed = 0.5f;
  controls.bladeSpeed = 10.0f;

  GameManager* record = s.manager.behaviour<GameManager>();
  if (!record) return;
  record->MainCanvas = s.ui;
  record->coins = p.coins;
  record->Victory = p.victory;
  record->GameOver = p.gameOver;
  record->Stars = p.stars;
  record->Fill = p.fill;
}

}  // namespace content
