// The power-up shop: charges of the five power-ups up to their caps, and six upgrades each
// that add a second to the power-up and double the next upgrade's price.
#include <array>
#include "platform/prefs.h"
#include "flow/Counts.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "flow/Keys.h"
#include "menu/SceneList.h"
#include "menu/UIManager.h"

namespace {

// Children of a shop panel, by index.
constexpr int kUpgradeControl = 0;
constexpr int kCostLabel = 1;
constexpr int kUpgradesSlider = 2;
constexpr int kIndicator = 3;
constexpr int kDurationLabel = 4;
constexpr int kCountLabel = 5;
constexpr int kLockCover = 6;

constexpr std::int32_t kDefaultDuration = 5;
constexpr std::int32_t kUpgradesOffered = 6;
constexpr std::int32_t kIndicatorHiddenFrom = 3;

struct PowerUp {
  std::int32_t UIManager::*count;
  keys::Int countKey;
  std::int32_t UIManager::*duration;
  keys::Int durationKey;
  std::int32_t UIManager::*cost;
  keys::Int costKey;
  std::int32_t UIManager::*upgrades;
  keys::Int upgradesKey;
  std::int32_t buyCost;
  std::int32_t refusedAbove;  // a buy is refused once the count is above this
  std::int32_t firstUpgradeCost;
};

// By panel index: 0 light, 1 anti-wall, 2 anti-obstacle, 3 slow down, 4 eagle vision.
const std::array<PowerUp, 5> kPowerUps{{
    {&UIManager::visibilityTimes, keys::visibilityTimes, &UIManager::visibilityDuration, keys::visibilityDuration,
     &UIManager::visibilityUpgradeCoins, keys::visibilityUpgradeCoins, &UIManager::UpgradeVisibilityTimes,
     keys::UpgradeVisibilityTimes, 5, 10, 5},
    {&UIManager::AntiWallTimes, keys::AntiWallTimes, &UIManager::antiWallDuration, keys::antiWallDuration,
     &UIManager::antiwallupgradeCoins, keys::antiwallupgradeCoins, &UIManager::UpgradeAntiWallTimes,
     keys::UpgradeAntiWallTimes, 10, 6, 10},
    {&UIManager::AntiObstaclesTimes, keys::AntiObstaclesTimes, &UIManager::AntiObstaclesDuration,
     keys::AntiObstaclesDuration, &UIManager::antiobstacleUpgradeCoins, keys::antiobstacleUpgradeCoins,
     &UIManager::UpgradeAntiObstacleTimes, keys::UpgradeAntiObstacleTimes, 20, 6, 15},
    {&UIManager::SlowDownTimes, keys::SlowDownTimes, &UIManager::SlowDownDuration, keys::SlowDownDuration,
     &UIManager::slowDownUpgradeCoins, keys::slowDownUpgradeCoins, &UIManager::UpgradeSlowDownTimes,
     keys::UpgradeSlowDownTimes, 30, 5, 20},
    {&UIManager::EagleVisionTimes, keys::EagleVisionTimes, &UIManager::EagleVisionDuration, keys::EagleVisionDuration,
     &UIManager::EagleVisionUpgradeCoins, keys::EagleVisionUpgradeCoins, &UIManager::UpgradeEagleVisionTimes,
     keys::UpgradeEagleVisionTimes, 50, 5, 25},
}};

// The count labels are written in this order.
constexpr std::array<std::size_t, 5> kCountLabelOrder{1, 2, 3, 4, 0};

constexpr std::size_t kSlowDown = 3;
constexpr std::size_t kEagleVision = 4;
constexpr std::int32_t kSlowDownOpensAt = 20;
constexpr std::int32_t kEagleVisionOpensAt = 30;

// A value the store lacks is created with its first value, under its own key.
std::int32_t loadOrCreate(keys::Int key, std::int32_t first) {
  if (keys::has(key)) return keys::load(key);
  keys::store(key, first);
  return first;
}

void writeLabel(kv::Object panel, int child, const std::string& text) { panel.child(child).find<kv::Text>().setText(text); }

}  // namespace

void UIManager::startPowerUpShop() {
  PowerUpsCoins.setText(std::to_string(coins) + " LC");

  visibilityTimes = loadOrCreate(keys::visibilityTimes, 3);
  AntiWallTimes = keys::load(keys::AntiWallTimes);
  AntiObstaclesTimes = keys::load(keys::AntiObstaclesTimes);
  SlowDownTimes = keys::load(keys::SlowDownTimes);
  EagleVisionTimes = keys::load(keys::EagleVisionTimes);
  for (const PowerUp& p : kPowerUps) this->*p.duration = loadOrCreate(p.durationKey, kDefaultDuration);
  for (const PowerUp& p : kPowerUps) this->*p.cost = loadOrCreate(p.costKey, p.firstUpgradeCost);
  for (const PowerUp& p : kPowerUps) this->*p.upgrades = keys::load(p.upgradesKey);

  for (std::size_t i = 0; i <= kSlowDown; ++i)
    if (this->*kPowerUps[i].count >= kIndicatorHiddenFrom) menu::at(PowerUps, i).child(kIndicator).setActive(false);
  if (highlevelOpened >= kSlowDownOpensAt) {
    unlockPanel(kSlowDown);
    if (highlevelOpened >= kEagleVisionOpensAt) unlockPanel(kEagleVision);
  }
  if (EagleVisionTimes >= kIndicatorHiddenFrom) menu::at(PowerUps, kEagleVision).child(kIndicator).setActive(false);
  for (std::size_t i = 0; i < kPowerUps.size(); ++i)
    if (this->*kPowerUps[i].upgrades >= kUpgradesOffered) menu::at(PowerUps, i).child(kUpgradeControl).setActive(false);

  for (std::size_t i : kCountLabelOrder)
    writeLabel(menu::at(PowerUps, i), kCountLabel, std::to_string(this->*kPowerUps[i].count));
  for (std::size_t i = 0; i < kPowerUps.size(); ++i) {
    const kv::Object panel = menu::at(PowerUps, i);
    writeLabel(panel, kCostLabel, std::to_string(this->*kPowerUps[i].cost) + " LC");
    writeLabel(panel, kDurationLabel, std::to_string(this->*kPowerUps[i].duration) + " SEC");
    panel.child(kUpgradesSlider).find<kv::Slider>().setValue(static_cast<float>(this->*kPowerUps[i].upgrades));
  }
}

// Everything on the panel comes back on except its lock cover, the indicator too.
void UIManager::unlockPanel(int i) {
  const kv::Object panel = menu::at(PowerUps, static_cast<std::size_t>(i));
  panel.get<kv::Image>().setEnabled(true);
  for (int b = 0, n = panel.childCount(); b < n; ++b) panel.child(b).setActive(b != kLockCover);
}

// The coin test comes first: with too few coins the player hears about the coins even at the cap.
void UIManager::buyCharge(int i) {
  const PowerUp& p = kPowerUps[static_cast<std::size_t>(i)];
  const kv::Object panel = menu::at(PowerUps, static_cast<std::size_t>(i));
  std::int32_t& count = this->*p.count;
  if (coins < p.buyCost) {
    Notyet.setActive(true);
    return;
  }
  if (count > p.refusedAbove) {
    MaxTimes.setActive(true);
    panel.child(kIndicator).setActive(false);
    return;
  }
  coins -= p.buyCost;
  count = counts::add(count, 1);
  {
    // The charge and its price land together: a game killed at any moment has either
    // bought it or not, and paid for exactly what it has.
    const kv::PrefsGroup together(kv::prefs());
    keys::store(p.countKey, count);
    keys::store(keys::Coin, coins);
  }
  writeLabel(panel, kCountLabel, std::to_string(count));
}

// The sixth upgrade leaves the control in place until the next menu start; a further
// press shows that no upgrade is left.
void UIManager::upgrade(int i) {
  const PowerUp& p = kPowerUps[static_cast<std::size_t>(i)];
  const kv::Object panel = menu::at(PowerUps, static_cast<std::size_t>(i));
  std::int32_t& cost = this->*p.cost;
  std::int32_t& duration = this->*p.duration;
  std::int32_t& upgrades = this->*p.upgrades;
  if (coins < cost) {
    Notyet.setActive(true);
    return;
  }
  if (upgrades >= kUpgradesOffered) {
    MaxUpgradeTimes.setActive(true);
    return;
  }
  // A price from a damaged save may be negative, down to the int32 limit: the wallet stops
  // at its own limit instead of overflowing.
  coins = counts::add(coins, -std::int64_t{cost});
  upgrades = counts::add(upgrades, 1);
  duration = counts::add(duration, 1);
  cost = counts::twice(cost);
  writeLabel(panel, kCostLabel, std::to_string(cost) + " LC");
  writeLabel(panel, kDurationLabel, std::to_string(duration) + " SEC");
  panel.child(kUpgradesSlider).find<kv::Slider>().setValue(static_cast<float>(upgrades));
  const kv::PrefsGroup together(kv::prefs());  // the upgrade and its price, as one
  keys::store(p.costKey, cost);
  keys::store(p.durationKey, duration);
  keys::store(p.upgradesKey, upgrades);
  keys::store(keys::Coin, coins);
}

void UIManager::BuyVisibility() { buyCharge(0); }
void UIManager::BuyAntiWall() { buyCharge(1); }
void UIManager::BuyAntiObstacle() { buyCharge(2); }
void UIManager::BuySlowDown() { buyCharge(3); }
void UIManager::BuyEagleVision() { buyCharge(4); }

void UIManager::UpgradeVisiblity() { upgrade(0); }
void UIManager::Upgradeantiwall() { upgrade(1); }
void UIManager::Upgradeantiobstacle() { upgrade(2); }
void UIManager::Upgradeslowdown() { upgrade(3); }
void UIManager::UpgradeEagleVision() { upgrade(4); }
