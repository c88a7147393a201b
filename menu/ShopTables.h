// The menu's shop tables, stated once: what the scene's buttons show and bind to, and what
// the shop charges, both read from here. Index N of the skin table is skin N (0 the default);
// index i of the power-up table is panel i of `UIManager::PowerUps`.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace menu {

struct SkinOffer {
  const char* name;       // on the shop card
  const char* panelText;  // the congratulation after the buy, as it has always read
  std::int32_t cost;      // coins; 0 for the default skin, which is never sold
  const char* buyOperation;
  const char* selectOperation;
};

inline constexpr std::array<SkinOffer, 13> kSkinOffers{{
    {"The Default", "", 0, "", "SelectDefault"},
    {"The Adventurer", "The Adventurer", 180, "BuyFirstSkin", "SelectOne"},
    {"The Knight", "The Knight", 560, "BuySecondSkin", "SelectTwo"},
    {"The Sensei", "The Sensei", 1240, "BuyThirdSkin", "SelectThree"},
    {"The Alien", "The Alien", 4000, "BuyLastSkin", "SelectFour"},
    {"The Viking", "The Viking", 5000, "BuyVikingSkin", "SelectFive"},
    {"The Blue Guy", " The Blue Guy", 6000, "BuyfinnSkin", "Selectsix"},
    {"The Red Mafia", "The Red Mafia", 7500, "BuyLaCasaSkin", "Selectseven"},
    {"The Freedom Guy", "The Freedom Guy", 9999, "BuyLuffySkin", "SelectEight"},
    {"The Boss", "The Boss", 10500, "BuyPeakySkin", "SelectNine"},
    {"The White Hat", "The White Hat", 12000, "BuySmurfSkin", "SelectTen"},
    {"The King", "The King", 15000, "BuyKingSkin", "SelectEleven"},
    {"The Genie", "The Genie", 20000, "BuyGenieSkin", "SelectTwelve"},
}};

// The first skin is the cheap one a new player buys first; no advert follows its buy press.
inline constexpr int kFirstSkinWithAdvert = 2;

struct PowerUpOffer {
  const char* title;
  const char* buyOperation;
  const char* upgradeOperation;
  std::int32_t buyCost;           // coins for one charge
  std::int32_t refusedAbove;      // a buy is refused once the count is above this
  std::int32_t firstUpgradeCost;  // each upgrade doubles the next one's price
  std::int32_t opensAt;           // the highest opened level that unlocks the panel; 0: always open
};

inline constexpr std::array<PowerUpOffer, 5> kPowerUpOffers{{
    {"LIGHT", "BuyVisibility", "UpgradeVisiblity", 5, 10, 5, 0},
    {"ANTI-WALL", "BuyAntiWall", "Upgradeantiwall", 10, 6, 10, 0},
    {"ANTI-OBSTACLE", "BuyAntiObstacle", "Upgradeantiobstacle", 20, 6, 15, 0},
    {"SLOW DOWN", "BuySlowDown", "Upgradeslowdown", 30, 5, 20, 20},
    {"EAGLE VISION", "BuyEagleVision", "UpgradeEagleVision", 50, 5, 25, 30},
}};

// Prices as the shop's labels write them.
inline std::string coinsLabel(std::int32_t coins) { return std::to_string(coins) + " LC"; }

// The children of a power-up panel the shop writes, by index. The scene builds them in this
// order, under these names; the shop reaches them by index and checks the names once per
// menu start. Later children (the buy control, title, icon) are the scene's own.
enum class PanelChildKind : std::uint8_t { Button, Text, Slider, Marker, Cover };
struct PanelChild {
  int index;
  const char* name;
  PanelChildKind kind;
};
inline constexpr int kUpgradeControl = 0;  // hidden at start once every upgrade is done
inline constexpr int kCostLabel = 1;       // the next upgrade's price
inline constexpr int kUpgradesMeter = 2;   // upgrades done, 0..6
inline constexpr int kLowBadge = 3;        // hidden from three charges on, and at the cap
inline constexpr int kDurationLabel = 4;
inline constexpr int kCountLabel = 5;      // charges owned
inline constexpr int kLockCover = 6;       // the locked panels only
inline constexpr std::array<PanelChild, 7> kPowerUpPanelChildren{{
    {kUpgradeControl, "Upgrade", PanelChildKind::Button},
    {kCostLabel, "Cost", PanelChildKind::Text},
    {kUpgradesMeter, "Upgrades", PanelChildKind::Slider},
    {kLowBadge, "Low", PanelChildKind::Marker},
    {kDurationLabel, "Duration", PanelChildKind::Text},
    {kCountLabel, "Count", PanelChildKind::Text},
    {kLockCover, "Lock", PanelChildKind::Cover},
}};
// Panels without a lock cover have the first six of these.
inline constexpr std::size_t kOpenPanelChildren = 6;

}  // namespace menu
