// The play HUD's children, stated once. The scene builds the HUD from this table in this
// order, the test scenes build theirs from it too, and the play code reaches the children
// through a HudView resolved from it once per scene load, never by bare positions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/scene.h"
#include "platform/ui.h"

namespace hud {

// What a child is, so that a scene built from the table gives each its parts.
enum class Kind : std::uint8_t {
  CountedButton,  // a button with its count label ("3X") inside
  Button,
  Label,  // a text label on the child itself
  Joystick,
  Image,
  Group,  // a holder of other children
};

struct SubChild {
  int index;
  std::string_view name;
  Kind kind;
};

struct Child {
  int index;
  std::string_view name;
  Kind kind;
  std::span<const SubChild> children = {};  // the sub-children the play code reaches, in order
};

// The HUD's direct children, by position.
enum class Part : int {
  EagleVision,
  Pause,
  TutorialText,
  Joystick,
  Light,
  CoinCounter,
  Victory,
  PowerUps,
  Settings,
  Corner,
  Hint,
  Countdowns,
  Vignette,
  EagleTint,
  Txt,
  Buttonnn,
  GameOver,
  Count
};

// The power-up group's buttons, and their countdown rings in the same order.
enum class PowerUp : int { SlowDown, AntiWall, AntiObstacle, Count };

inline constexpr SubChild kVictoryParts[] = {
    {0, "Title", Kind::Label}, {1, "Bonus", Kind::Button}, {2, "Continue", Kind::Button}, {3, "Coins", Kind::Label}};
inline constexpr SubChild kPowerUpButtons[] = {
    {0, "SlowDown", Kind::CountedButton}, {1, "AntiWall", Kind::CountedButton}, {2, "AntiObstacle", Kind::CountedButton}};
// 9/0 is hidden while the tutorial runs
inline constexpr SubChild kCornerButtons[] = {{0, "Restart", Kind::Button}, {1, "Menu", Kind::Button}};
inline constexpr SubChild kCountdownRings[] = {
    {0, "Countdown 0", Kind::Image}, {1, "Countdown 1", Kind::Image}, {2, "Countdown 2", Kind::Image}};
inline constexpr SubChild kGameOverParts[] = {{0, "Title", Kind::Label}, {1, "Revive", Kind::Group}};

inline constexpr Child kChildren[] = {
    {0, "EagleVision", Kind::CountedButton},
    {1, "Pause", Kind::Button},
    {2, "TutorialText", Kind::Label},
    {3, "Fixed Joystick", Kind::Joystick},
    {4, "ActivatingLight", Kind::CountedButton},
    {5, "CoinCounter", Kind::Group},
    {6, "Victory", Kind::Group, kVictoryParts},
    {7, "PowerUps", Kind::Group, kPowerUpButtons},
    {8, "Settings", Kind::Group},
    {9, "Corner", Kind::Group, kCornerButtons},
    {10, "Hint", Kind::Group},
    {11, "Countdowns", Kind::Group, kCountdownRings},
    {12, "Vignette", Kind::Group},
    {13, "EagleTint", Kind::Group},
    {14, "txt", Kind::Label},
    {15, "Buttonnn", Kind::Button},
    {16, "GameOver", Kind::Group, kGameOverParts},
};
static_assert(std::size(kChildren) == static_cast<std::size_t>(Part::Count));

constexpr const Child& layoutOf(Part p) { return kChildren[static_cast<std::size_t>(p)]; }

inline constexpr std::size_t kMostSubChildren = 4;

constexpr bool positionsMatch() {
  for (std::size_t i = 0; i < std::size(kChildren); ++i) {
    if (kChildren[i].index != static_cast<int>(i) || kChildren[i].children.size() > kMostSubChildren) return false;
    for (std::size_t k = 0; k < kChildren[i].children.size(); ++k)
      if (kChildren[i].children[k].index != static_cast<int>(k)) return false;
  }
  return true;
}
static_assert(positionsMatch(), "each child sits at the position the table gives it");

// The HUD's children as the play code uses them. Empty handles where the scene lacks one
// (each miss is logged once, at resolution).
struct HudView {
  kv::Object canvas;
  std::array<kv::Object, static_cast<std::size_t>(Part::Count)> parts{};
  std::array<kv::Object, static_cast<std::size_t>(PowerUp::Count)> powerUpButtons{};
  std::array<kv::Object, static_cast<std::size_t>(PowerUp::Count)> countdownRings{};
  kv::Object victoryBonus;   // 6/1, the button the connection switches
  kv::Object victoryCoins;   // 6/3, the run's coins on the victory panel
  kv::Object tutorialGate;   // 9/0
  kv::Object gameOverOffer;  // the game-over panel's revive offer
  kv::Text tutorialLines;    // the label of child 2
  int misses = 0;

  kv::Object operator[](Part p) const { return parts[static_cast<std::size_t>(p)]; }
  kv::Object powerUp(PowerUp p) const { return powerUpButtons[static_cast<std::size_t>(p)]; }
  kv::Object countdown(PowerUp p) const { return countdownRings[static_cast<std::size_t>(p)]; }

  // Checks each child's name at its position; a child found elsewhere by its name is taken
  // from there (the name is what the play code also looks by), a missing one stays empty.
  static HudView resolve(kv::Object canvas);
};

// What the character and the play-mode record ask of the HUD controller on the HUD object,
// without the code that asks depending on the HUD controller's own.
class HudController {
 public:
  virtual const HudView& view() const = 0;  // resolved once for the scene it lives in
  virtual bool lightIsOn() const = 0;       // the light power-up shows the level
 protected:
  ~HudController() = default;
};

// The HUD controller on `canvas`, or null.
const HudController* controllerOn(kv::Object canvas);
// The view of `canvas` through its controller; an empty view when it has none.
const HudView& viewOf(kv::Object canvas);

}  // namespace hud
