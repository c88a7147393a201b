/*
 * Prices a save in coins from its shop keys, so that a purchase moves worth from wallet to goods
 * and leaves the sum alone. The kill test compares that sum with what the child's operations
 * account for. A second check looks for keys that contradict each other even where the sum is
 * right, and a text dump of the same keys goes into the failure details. All three walk one table
 * of power-up keys.
 */
#include "wallet_value.h"

#include <array>

#include "flow/Keys.h"

namespace hardening {
namespace {

// A row's index also picks its entry in kChargeCost and kFirstUpgradeCost, and row 0 alone gets
// the free lights, so rows can't be reordered on their own.
struct PowerUpKeys {
  keys::Int count, duration, cost, upgrades;
  std::int32_t cap;  // the highest count buying reaches
};

// Shop panel order: light, anti-wall, anti-obstacle, slow down, eagle vision.
const std::array<PowerUpKeys, kPowerUps> kPowerUpKeys{{
    {keys::visibilityTimes, keys::visibilityDuration, keys::visibilityUpgradeCoins, keys::UpgradeVisibilityTimes, 11},
    {keys::AntiWallTimes, keys::antiWallDuration, keys::antiwallupgradeCoins, keys::UpgradeAntiWallTimes, 7},
    {keys::AntiObstaclesTimes, keys::AntiObstaclesDuration, keys::antiobstacleUpgradeCoins, keys::UpgradeAntiObstacleTimes, 7},
    {keys::SlowDownTimes, keys::SlowDownDuration, keys::slowDownUpgradeCoins, keys::UpgradeSlowDownTimes, 6},
    {keys::EagleVisionTimes, keys::EagleVisionDuration, keys::EagleVisionUpgradeCoins, keys::UpgradeEagleVisionTimes, 6},
}};

std::int64_t intOf(kv::PrefsStore& store, keys::Int key) { return store.loadInt(key.name); }

}  // namespace

Worth worthOf(kv::PrefsStore& store) {
  Worth w;
  w.wallet = intOf(store, keys::Coin);
  for (int n = 1; n <= 12; ++n)
    if (store.loadInt(keys::skinSold(n)) == n) w.goods += kSkinCost[n];
  for (int i = 0; i < kPowerUps; ++i) {
    const PowerUpKeys& p = kPowerUpKeys[static_cast<std::size_t>(i)];
    std::int64_t bought = intOf(store, p.count);
    // Free lights cost nothing and are taken off. Without the stored key there is nothing to take
    // them from, and subtracting would make the goods negative.
    if (i == 0) bought = store.contains(p.count.name) ? bought - kFreeLights : 0;
    w.goods += bought * kChargeCost[i];
    const std::int64_t upgrades = intOf(store, p.upgrades);
    // Each upgrade costs twice the one before, so three cost 1 + 2 + 4 = 7 times the first. The
    // bounds keep a damaged count out of the shift.
    if (upgrades > 0 && upgrades < 31) w.goods += kFirstUpgradeCost[i] * ((std::int64_t{1} << upgrades) - 1);
  }
  if (intOf(store, keys::HasCoins) != 0 && store.contains(keys::CollectedCoins.name))
    w.waiting = intOf(store, keys::CollectedCoins);
  return w;
}

std::vector<std::string> inconsistencies(kv::PrefsStore& store) {
  std::vector<std::string> out;
  if (intOf(store, keys::Coin) < 0) out.push_back("the wallet is negative");
  for (int n = 1; n <= 12; ++n) {
    const std::string key = keys::skinSold(n);
    if (store.contains(key) && store.loadInt(key) != n) out.push_back(key + " holds " + std::to_string(store.loadInt(key)));
  }
  for (int i = 0; i < kPowerUps; ++i) {
    const PowerUpKeys& p = kPowerUpKeys[static_cast<std::size_t>(i)];
    const std::int64_t upgrades = intOf(store, p.upgrades);
    const std::string name(p.upgrades.name);
    if (upgrades < 0 || upgrades > 6) {
      out.push_back(name + " is " + std::to_string(upgrades));
      // A count out of range would make the shift below meaningless, and cost and duration would
      // only repeat the same fault.
      continue;
    }
    // The stored cost is the price of the next upgrade: after two upgrades, four times the first.
    if (store.contains(p.cost.name) && intOf(store, p.cost) != kFirstUpgradeCost[i] << upgrades)
      out.push_back(std::string(p.cost.name) + " is " + std::to_string(intOf(store, p.cost)) + " after " +
                    std::to_string(upgrades) + " upgrades");
    // Duration starts at 5 and gains 1 per upgrade, so three upgrades give 8.
    if (store.contains(p.duration.name) && intOf(store, p.duration) != 5 + upgrades)
      out.push_back(std::string(p.duration.name) + " is " + std::to_string(intOf(store, p.duration)) + " after " +
                    std::to_string(upgrades) + " upgrades");
    const std::int64_t count = intOf(store, p.count);
    const std::int64_t least = i == 0 && store.contains(p.count.name) ? kFreeLights : 0;
    if (count < least || count > p.cap) out.push_back(std::string(p.count.name) + " is " + std::to_string(count));
  }
  return out;
}

std::string describeWorthKeys(kv::PrefsStore& store) {
  std::string out;
  auto add = [&](std::string_view key) {
    // Absent keys are left out, so a missing key can be told from a stored zero.
    if (!store.contains(key)) return;
    if (!out.empty()) out += ' ';
    out += std::string(key) + "=" + std::to_string(store.loadInt(key));
  };
  add(keys::Coin.name);
  add(keys::HasCoins.name);
  add(keys::CollectedCoins.name);
  for (int n = 1; n <= 12; ++n) add(keys::skinSold(n));
  for (const PowerUpKeys& p : kPowerUpKeys) {
    add(p.count.name);
    add(p.upgrades.name);
    add(p.cost.name);
    add(p.duration.name);
  }
  return out;
}

}  // namespace hardening
