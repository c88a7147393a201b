// The power-up shop: charges of the five power-ups up to their caps, and six upgrades each
// that add a second to the power-up and double the next upgrade's price.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "flow/Counts.h"
#include "flow/Keys.h"
#include "menu/SceneList.h"
#include "menu/ShopTables.h"
#include "menu/UIManager.h"
#include "platform/app.h"
#include "platform/prefs.h"

namespace {

using menu::kCostLabel;
using menu::kCountLabel;
using menu::kDurationLabel;
using menu::kLockCover;
using menu::kLowBadge;
using menu::kUpgradeControl;
using menu::kUpgradesMeter;
using menu::kPowerUpOffers;

constexpr std::int32_t kDefaultDuration = 5;
constexpr std::int32_t kUpgradesOffered = 6;
constexpr std::int32_t kIndicatorHiddenFrom = 3;

// Where each power-up keeps its numbers; its prices and limits are the shop table's.
struct PowerUp {
  std::int32_t UIManager::*count;
  keys::Int countKey;
  std::int32_t UIManager::*duration;
  keys::Int durationKey;
  std::int32_t UIManager::*cost;
  keys::Int costKey;
  std::int32_t UIManager::*upgrades;
  keys::Int upgradesKey;
};

// By panel index: 0 light, 1 anti-wall, 2 anti-obstacle, 3 slow down, 4 eagle vision.
const std::array<PowerUp, kPowerUpOffers.size()> kPowerUps{{
    {&UIManager::visibilityTimes, keys::visibilityTimes, &UIManager::visibilityDuration, keys::visibilityDuration,
     &UIManager::visibilityUpgradeCoins, keys::visibilityUpgradeCoins, &UIManager::UpgradeVisibilityTimes,
     keys::UpgradeVisibilityTimes},
    {&UIManager::AntiWallTimes, keys::AntiWallTimes, &UIManager::antiWallDuration, keys::antiWallDuration,
     &UIManager::antiwallupgradeCoins, keys::antiwallupgradeCoins, &UIManager::UpgradeAntiWallTimes,
     keys::UpgradeAntiWallTimes},
    {&UIManager::AntiObstaclesTimes, keys::AntiObstaclesTimes, &UIManager::AntiObstaclesDuration,
     keys::AntiObstaclesDuration, &UIManager::antiobstacleUpgradeCoins, keys::antiobstacleUpgradeCoins,
     &UIManager::UpgradeAntiObstacleTimes, keys::UpgradeAntiObstacleTimes},
    {&UIManager::SlowDownTimes, keys::SlowDownTimes, &UIManager::SlowDownDuration, keys::SlowDownDuration,
     &UIManager::slowDownUpgradeCoins, keys::slowDownUpgradeCoins, &UIManager::UpgradeSlowDownTimes,
     keys::UpgradeSlowDownTimes},
    {&UIManager::EagleVisionTimes, keys::EagleVisionTimes, &UIManager::EagleVisionDuration, keys::EagleVisionDuration,
     &UIManager::EagleVisionUpgradeCoins, keys::EagleVisionUpgradeCoins, &UIManager::UpgradeEagleVisionTimes,
     keys::UpgradeEagleVisionTimes},
}};

// The count labels are written in this order.
constexpr std::array<std::size_t, 5> kCountLabelOrder{1, 2, 3, 4, 0};

constexpr std::size_t kSlowDown = 3;
constexpr std::size_t kEagleVision = 4;

// A panel whose children drifted from the table says so once per menu start, by name.
void checkPanel(kv::Object panel, std::size_t i) {
  if (!panel) {
    kv::log("UIManager: the scene has no power-up panel " + std::to_string(i));
    return;
  }
  const std::size_t expected = kPowerUpOffers[i].opensAt > 0 ? menu::kPowerUpPanelChildren.size() : menu::kOpenPanelChildren;
  for (std::size_t c = 0; c < expected; ++c) {
    const menu::PanelChild& want = menu::kPowerUpPanelChildren[c];
    const kv::Object got = panel.child(want.index);
    if (!got || got.name() != want.name)
      kv::log("UIManager: power-up panel " + std::to_string(i) + " child " + std::to_string(want.index) + " is " +
              (got ? "\"" + got.name() + "\"" : std::string("missing")) + ", expected \"" + want.name + "\"");
  }
}

// A value the store lacks is created with its first value, under its own key.
std::int32_t loadOrCreate(keys::Int key, std::int32_t first) {
  if (keys::has(key)) return keys::load(key);
  keys::store(key, first);
  return first;
}

void writeLabel(kv::Object panel, int child, const std::string& text) { panel.child(child).find<kv::Text>().setText(text); }

}  // namespace

void UIManager::startPowerUpShop() {
  PowerUpsCoins.setText(menu::coinsLabel(coins));
  for (std::size_t i = 0; i < kPowerUps.size(); ++i) checkPanel(menu::at(PowerUps, i), i);

  visibilityTimes = loadOrCreate(keys::visibilityTimes, 3);
  AntiWallTimes = keys::load(keys::AntiWallTimes);
  AntiObstaclesTimes = keys::load(keys::AntiObstaclesTimes);
  SlowDownTimes = keys::load(keys::SlowDownTimes);
  EagleVisionTimes = keys::load(keys::EagleVisionTimes);
  for (const PowerUp& p : kPowerUps) this->*p.duration = loadOrCreate(p.durationKey, kDefaultDuration);
  for (std::size_t i = 0; i < kPowerUps.size(); ++i)
    this->*kPowerUps[i].cost = loadOrCreate(kPowerUps[i].costKey, kPowerUpOffers[i].firstUpgradeCost);
  for (const PowerUp& p : kPowerUps) this->*p.upgrades = keys::load(p.upgradesKey);

  for (std::size_t i = 0; i <= kSlowDown; ++i)
    if (this->*kPowerUps[i].count >= kIndicatorHiddenFrom) menu::at(PowerUps, i).child(kLowBadge).setActive(false);
  if (highlevelOpened >= kPowerUpOffers[kSlowDown].opensAt) {
    unlockPanel(kSlowDown);
    if (highlevelOpened >= kPowerUpOffers[kEagleVision].opensAt) unlockPanel(kEagleVision);
  }
  if (EagleVisionTimes >= kIndicatorHiddenFrom) menu::at(PowerUps, kEagleVision).child(kLowBadge).setActive(false);
  for (std::size_t i = 0; i < kPowerUps.size(); ++i)
    if (this->*kPowerUps[i].upgrades >= kUpgradesOffered) menu::at(PowerUps, i).child(kUpgradeControl).setActive(false);

  for (std::size_t i : kCountLabelOrder)
    writeLabel(menu::at(PowerUps, i), kCountLabel, std::to_string(this->*kPowerUps[i].count));
  for (std::size_t i = 0; i < kPowerUps.size(); ++i) {
    const kv::Object panel = menu::at(PowerUps, i);
    writeLabel(panel, kCostLabel, menu::coinsLabel(this->*kPowerUps[i].cost));
    writeLabel(panel, kDurationLabel, std::to_string(this->*kPowerUps[i].duration) + " SEC");
    panel.child(kUpgradesMeter).find<kv::Slider>().setValue(static_cast<float>(this->*kPowerUps[i].upgrades));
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
  const menu::PowerUpOffer& offer = kPowerUpOffers[static_cast<std::size_t>(i)];
  const kv::Object panel = menu::at(PowerUps, static_cast<std::size_t>(i));
  std::int32_t& count = this->*p.count;
  if (coins < offer.buyCost) {
    Notyet.setActive(true);
    return;
  }
  if (count > offer.refusedAbove) {
    MaxTimes.setActive(true);
    panel.child(kLowBadge).setActive(false);
    return;
  }
  coins -= offer.buyCost;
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
  writeLabel(panel, kCostLabel, menu::coinsLabel(cost));
  writeLabel(panel, kDurationLabel, std::to_string(duration) + " SEC");
  panel.child(kUpgradesMeter).find<kv::Slider>().setValue(static_cast<float>(upgrades));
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
