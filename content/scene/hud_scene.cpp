// The play HUD: the children the play-mode code reaches by position and by name, laid out
// for a phone held landscape (reference canvas 1920 x 1080, y up, offsets from the anchor).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/scene/character_clips.h"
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
#include "play/HudLayout.h"

namespace content {

namespace {

constexpr kv::Colour kPanel{0.08f, 0.09f, 0.13f, 0.92f};
constexpr kv::Colour kStrip{0.08f, 0.09f, 0.13f, 0.6f};
constexpr kv::Colour kGold{1.0f, 0.85f, 0.35f, 1};

kv::Object laidOut(kv::Object o, float ax, float ay, float ox, float oy, float w, float h) {
  o.add<kv::UiRect>().set(ax, ay, ox, oy, w, h);
  return o;
}

kv::Object element(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h) {
  return laidOut(kv::createObject(name, parent), ax, ay, ox, oy, w, h);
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

kv::Object button(kv::Object o, float ax, float ay, float ox, float oy, float w, float h, const std::string& pictureName,
                  kv::Binding binding) {
  picture(laidOut(o, ax, ay, ox, oy, w, h), pictureName);
  o.add<kv::Button>().bind(std::move(binding));
  return o;
}

kv::Object button(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h,
                  const std::string& pictureName, kv::Binding binding) {
  return button(kv::createObject(name, parent), ax, ay, ox, oy, w, h, pictureName, std::move(binding));
}

// A power-up button: its count label ("3X") sits in its lower right corner.
kv::Object powerUpButton(kv::Object o, float ax, float ay, float ox, float oy, float size, const std::string& pictureName,
                         kv::Binding binding) {
  const kv::Object b = button(o, ax, ay, ox, oy, size, size, pictureName, std::move(binding));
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

// Every child the table names, made in the table's order under its name: the steps below
// give each its look and its parts.
struct HudTree {
  std::array<kv::Object, static_cast<std::size_t>(hud::Part::Count)> parts{};
  std::array<std::array<kv::Object, hud::kMostSubChildren>, static_cast<std::size_t>(hud::Part::Count)> subs{};
  kv::Object operator[](hud::Part p) const { return parts[static_cast<std::size_t>(p)]; }
  kv::Object sub(hud::Part p, int i) const { return subs[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)]; }
};

HudTree createFromTable(kv::Object ui) {
  HudTree t;
  for (const hud::Child& c : hud::kChildren) {
    const kv::Object o = kv::createObject(std::string(c.name), ui);
    t.parts[static_cast<std::size_t>(c.index)] = o;
    for (const hud::SubChild& sc : c.children)
      t.subs[static_cast<std::size_t>(c.index)][static_cast<std::size_t>(sc.index)] = kv::createObject(std::string(sc.name), o);
  }
  return t;
}

using hud::Part;

struct HudParts {
  kv::Text coins;
  kv::Object victory;
  std::vector<kv::Object> stars;
  kv::Object gameOver;
  kv::Image fill;
  kv::Slider music;
  kv::Slider effects;
};

void buildVictory(Scene0& s, const HudTree& t, HudParts& p) {
  p.victory = laidOut(t[Part::Victory], 0.5f, 0.5f, 0, 0, 900, 700);
  p.victory.get<kv::UiRect>().setBackground(kPanel);
  label(laidOut(t.sub(Part::Victory, 0), 0.5f, 1, 0, -80, 800, 100), "LEVEL COMPLETE", 64);
  // the victory bonus, paid by a rewarded ad
  const kv::Object bonus = button(t.sub(Part::Victory, 1), 0.5f, 0, -220, 110, 300, 110, "video",
                                  kv::Binding{s.rewarded, "RewardedAd", "ShowAd"});
  label(bonus, "+10 LC", 40, kGold);
  s.victoryBonusButton = bonus;
  const kv::Object next = button(t.sub(Part::Victory, 2), 0.5f, 0, 180, 110, 360, 110, "play", hud(s, "Continue"));
  label(next, "CONTINUE", 44);
  // the coins of the run
  const kv::Object coinRow = laidOut(t.sub(Part::Victory, 3), 0.5f, 0.5f, 0, -90, 500, 80);
  coinRow.add<kv::Text>().setSize(52);
  coinRow.get<kv::Text>().setColour(kGold);
  for (int i = 0; i < 3; ++i) {
    const kv::Object star = picture(element("Star " + std::to_string(i + 1), p.victory, 0.5f, 0.5f,
                                            static_cast<float>(i - 1) * 190, 80 + (i == 1 ? 30.0f : 0.0f), 170, 170),
                                    "star");
    star.get<kv::Image>().setColour(kGold);
    star.setActive(false);
    p.stars.push_back(star);
  }
  button("Menu", p.victory, 0, 1, 70, -70, 100, 100, "home", hud(s, "BackToMenu"));
  p.victory.setActive(false);
}

void buildGameOver(const Scene0& s, const HudTree& t, HudParts& p) {
  p.gameOver = laidOut(t[Part::GameOver], 0.5f, 0.5f, 0, 0, 900, 700);
  p.gameOver.get<kv::UiRect>().setBackground(kPanel);
  label(laidOut(t.sub(Part::GameOver, 0), 0.5f, 1, 0, -80, 800, 100), "GAME OVER", 64);
  // the revive offer, with the countdown that runs while it stands
  const kv::Object offer = laidOut(t.sub(Part::GameOver, 1), 0.5f, 0.5f, 0, 20, 700, 280);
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
  const HudTree t = createFromTable(s.ui);

  // eagle vision, shown from level 30 on
  powerUpButton(t[Part::EagleVision], 1, 0.5f, -110, 150, 130, "eye", hud(s, "ShowTraps"));
  // pause (it also opens the settings card)
  const kv::Object pause = button(t[Part::Pause], 0, 1, 90, -90, 120, 120, "pause", hud(s, "PauseGame"));
  // the tutorial's lines, with their fade-out
  const kv::Object lines = laidOut(t[Part::TutorialText], 0.5f, 0.78f, 0, 0, 1500, 220);
  lines.add<kv::Text>().setSize(46);
  const kv::Animator fade = lines.add<kv::Animator>();
  fade.setClips(kv::singleClip("Fade", kv::Motion::Fade, kTutorialTextFade));
  fade.setEnabled(false);
  // the joystick, under the left thumb
  const kv::Object stick = picture(laidOut(t[Part::Joystick], 0, 0, 270, 270, 380, 380), "joystick-ring");
  stick.add<kv::Joystick>();
  // its knob is drawn where the stick is: the window's joystick drawing follows its values
  // the light, under the right thumb
  powerUpButton(t[Part::Light], 1, 0, -390, 210, 230, "light", hud(s, "OnActivatingLight"));
  // the coins of the run
  const kv::Object coinStrip = laidOut(t[Part::CoinCounter], 0, 1, 360, -90, 300, 100);
  coinStrip.get<kv::UiRect>().setBackground(kStrip);
  picture(element("Icon", coinStrip, 0, 0.5f, 50, 0, 70, 70), "coin");
  const kv::Object coinText = element("Amount", coinStrip, 0, 0.5f, 180, 0, 200, 80);
  p.coins = coinText.add<kv::Text>();
  p.coins.setSize(44);
  p.coins.setColour(kGold);
  buildVictory(s, t, p);
  // slow-down, anti-wall and anti-obstacle, in view for the first 23 s of a level; it sits
  // where moveDown puts it back when it goes (310 up), so a continued level shows it in place
  const kv::Object group = laidOut(t[Part::PowerUps], 1, 0.5f, -110, -230, 160, 460);
  const kv::Animator slide = group.add<kv::Animator>();
  slide.setClips(kv::singleClip("Slide", kv::Motion::Fade, kPowerUpGroupFade));
  group.addBehaviour<moveDown>().animator = slide;
  powerUpButton(t.sub(Part::PowerUps, 0), 0.5f, 0.5f, 0, 150, 130, "snail", hud(s, "SlowDown"));
  powerUpButton(t.sub(Part::PowerUps, 1), 0.5f, 0.5f, 0, 0, 130, "wall", hud(s, "AntiWall"));
  powerUpButton(t.sub(Part::PowerUps, 2), 0.5f, 0.5f, 0, -150, 130, "shield", hud(s, "NoObstacles"));
  // resume and the volumes
  const kv::Object settings = laidOut(t[Part::Settings], 0, 1, 290, -300, 460, 300);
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
  // restart (hidden while the tutorial runs) and back to the menu
  laidOut(t[Part::Corner], 1, 1, -160, -90, 300, 120);
  button(t.sub(Part::Corner, 0), 0.5f, 0.5f, 70, 0, 120, 120, "restart", hud(s, "Restart"));
  button(t.sub(Part::Corner, 1), 0.5f, 0.5f, -70, 0, 120, 120, "home", hud(s, "BackToMenu"));
  // a hint card waiting above the top edge: its tab, hanging from it, slides it in and goes;
  // OK sends it away
  const kv::Object hint = laidOut(t[Part::Hint], 0.5f, 1, 0, 95, 820, 190);
  hint.get<kv::UiRect>().setBackground(kPanel);
  MoveUI& hintSlide = hint.addBehaviour<MoveUI>();
  hintSlide.offset = {0, -210, 0};
  hintSlide.Inverse = {0, 260, 0};
  hintSlide.Duration = 0.4f;
  label(element("Text", hint, 0.5f, 0.5f, -100, 0, 580, 170), "Look while the light lasts: the way out is dark again soon", 34);
  const kv::Object ok = button("OK", hint, 1, 0.5f, -100, 0, 160, 144, "check", kv::Binding{hint, "MoveUI", "AnimateInverse"});
  label(ok, "OK", 36);
  const kv::Object tab = button("Tab", hint, 0.5f, 0, 0, -72, 200, 144, "arrow-left", kv::Binding{hint, "MoveUI", "Animate"});
  tab.get<kv::Button>().bind(kv::Binding{tab, "MoveUI", "AnimateInverse"});
  tab.addBehaviour<MoveUI>().Duration = 0.4f;  // stays where it is and goes when the card is in
  // the countdown rings over the power-up group's three buttons
  laidOut(t[Part::Countdowns], 1, 0.5f, -110, -230, 160, 460);
  const float ringY[3] = {150, 0, -150};
  for (int i = 0; i < 3; ++i) {
    const kv::Object ring = picture(laidOut(t.sub(Part::Countdowns, i), 0.5f, 0.5f, 0, ringY[i], 150, 150), "circle");
    ring.get<kv::Image>().setColour({0.4f, 0.85f, 1.0f, 0.7f});
    ring.setActive(false);
  }
  // the normal view's vignette, and eagle vision's tint that takes its place
  const kv::Object vignette = laidOut(t[Part::Vignette], 0.5f, 0.5f, 0, 0, 1920, 1080);
  vignette.get<kv::UiRect>().setStretch();
  vignette.get<kv::UiRect>().setBackground({0, 0, 0, 0.25f});
  const kv::Object tint = laidOut(t[Part::EagleTint], 0.5f, 0.5f, 0, 0, 1920, 1080);
  tint.get<kv::UiRect>().setStretch();
  tint.get<kv::UiRect>().setBackground({0.8f, 0.1f, 0.05f, 0.18f});
  tint.setActive(false);
  // "txt": the tutorial's heading, with the skip control
  const kv::Object heading = laidOut(t[Part::Txt], 0.5f, 0.62f, 0, 0, 1200, 90);
  const kv::Text headingText = heading.add<kv::Text>();
  headingText.setText("TUTORIAL");
  headingText.setSize(48);
  const kv::Object skip = button("Skip", heading, 1, 0.5f, 120, 0, 200, 80, "arrow-right", hud(s, "SkipTuto"));
  label(skip, "SKIP", 36);
  // "Buttonnn": a locked light in the light button's place until the tutorial reveals it
  const kv::Object locked = picture(laidOut(t[Part::Buttonnn], 1, 0, -390, 210, 230, 230), "lock");
  locked.add<kv::Button>().setInteractable(false);
  // the game-over panel
  buildGameOver(s, t, p);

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
