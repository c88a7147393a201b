/*
 * Plays a script of seven lines, each a voice clip and its text. Two things move it on: timed
 * sequences, which wait and then speak, and `onFrame`, which watches for the player's first
 * movement and for the end of a light use. The flags `yes`, `mzl` and `lightOn` link the two, so
 * that a step neither comes early nor repeats each frame. `playLine` does all the speaking, and a
 * new line cuts off the one before.
 */
#include "hud/tutorial.h"

#include <string>

#include "platform/animation.h"
#include "platform/app.h"
#include "play/GameManager.h"
#include "play/HudLayout.h"

namespace {

constexpr std::string_view kWelcome = "Welcome to Karvelo";
constexpr std::string_view kJoystick =
    " in the bottom left corner you can find the joy stick that will help you move around ... Try it out !!";
constexpr std::string_view kGoal = "excellent !!! , Now try to reach the end goal";
constexpr std::string_view kDark =
    "ow ?! It's too dark ? , Yeah my bad  ... Here !! You can use your light ability to see the path ahead of you";
constexpr std::string_view kRemember =
    "The light will not stay for long so try to remember the way out before it's dark again , and you only have "
    "limited tries each level";
constexpr std::string_view kGoWin = "Excellent !! now go get the Win !!!";
constexpr std::string_view kWalls =
    "be careful of bumping into obstacles tho ! Everything here can and will kill you  , even walls !";

}  // namespace

void tutorial::describe(kv::ClassBuilder<tutorial>& c) {
  c.field("tuto", &tutorial::tuto)
      .field("joystick", &tutorial::joystick)
      .field("light", &tutorial::light)
      .field("playerCam", &tutorial::playerCam)
      .field("firstCam", &tutorial::firstCam)
      .field("yes", &tutorial::yes)
      .staticField("lightOn", &tutorial::lightOn)
      .field("mzl", &tutorial::mzl)
      .field("source", &tutorial::source)
      .field("characterController", &tutorial::characterController);
}

// The label and voice must be taken from the record before the first `playLine`, which uses both.
// Without a record the fields keep what they already held.
void tutorial::onBegin() {
  if (GameManager* gm = GameManager::instance.get()) {
    const hud::HudView& ui = hud::viewOf(gm->MainCanvas);
    tuto = ui.tutorialLines;
    joystick = ui[hud::Part::Joystick];
    light = ui[hud::Part::Light];
    playerCam = gm->virtualCamera;
    source = gm->tutoaudio.get<kv::AudioPlayer>();
  } else {
    kv::log("tutorial: no GameManager to take the HUD and the voice from");
  }
  characterController = object().get<kv::CharacterMover>();
  playLine(0, kWelcome);
  start(Changetext());
}

void tutorial::onFrame() {
  // Movement only counts once the joystick has been shown and explained.
  if (yes && mzl && kv::length(characterController.velocity()) > 0) {
    // Lowered at once and never raised again here, so the goal line plays a single time however
    // long the player keeps moving.
    yes = false;
    playLine(2, kGoal);
    start(changedouziemeText());
  }
  if (lightOn) {
    playLine(5, kGoWin);
    start(Walls());
    // Lowering the flag makes one light use start `Walls` once; left up, it would start a new one
    // every frame.
    lightOn = false;
  }
}

kv::TimedSequence tutorial::Changetext() {
  co_await kv::seconds(3);
  playLine(1, kJoystick);
  // Opens the movement test in `onFrame`. Movement in the first 3 seconds is ignored, though a
  // player still moving now passes it at once.
  mzl = true;
  playerCam.setActive(true);
  joystick.setActive(true);
}

kv::TimedSequence tutorial::changedouziemeText() {
  co_await kv::seconds(6);
  playLine(3, kDark);
  if (GameManager* gm = GameManager::instance.get()) hud::viewOf(gm->MainCanvas)[hud::Part::Buttonnn].setActive(false);
  light.setActive(true);
  co_await kv::seconds(9);
  playLine(4, kRemember);
}

kv::TimedSequence tutorial::Walls() {
  co_await kv::seconds(4);
  playLine(6, kWalls);
  co_await kv::seconds(7);
  // The label's own animator fades it out.
  tuto.object().get<kv::Animator>().setEnabled(true);
  // Leaves the fade time to play; hiding the label at once would cut it off.
  co_await kv::seconds(1.9);
  tuto.object().setActive(false);
}

// `clipIndex` is a place in the record's clip list, so the list must keep the order of the script,
// 0 to 6. If the record or the entry is missing, an empty clip is set and the text still appears.
void tutorial::playLine(int clipIndex, std::string_view text) {
  kv::AudioClip clip;
  if (GameManager* gm = GameManager::instance.get()) {
    if (clipIndex < static_cast<int>(gm->clips.size())) clip = gm->clips[static_cast<std::size_t>(clipIndex)];
  }
  source.stop();
  source.setClip(clip);
  source.play();
  tuto.setText(std::string(text));
}
