// What the player's coins are worth in a store: the wallet, what was bought with coins, and the
// coins of a run waiting to join the wallet. Buying moves coins from the wallet into goods, so
// no shop operation changes the worth; only earning does (a grant, a run's coins handed back).
// A kill that leaves the worth anywhere but before or after the operation it interrupted has
// made or lost coins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace hardening {

// Prices as the shops charge them, by skin number 1..12 and by power-up in shop panel order.
inline constexpr std::int64_t kSkinCost[13] = {0, 180, 560, 1240, 4000, 5000, 6000, 7500, 9999, 10500, 12000, 15000, 20000};
inline constexpr int kPowerUps = 5;
inline constexpr std::int64_t kChargeCost[kPowerUps] = {5, 10, 20, 30, 50};
inline constexpr std::int64_t kFirstUpgradeCost[kPowerUps] = {5, 10, 15, 20, 25};
inline constexpr std::int32_t kFreeLights = 3;  // the light uses the first menu start gives

struct Worth {
  std::int64_t wallet = 0;   // "Coin"
  std::int64_t goods = 0;    // skins, charges and upgrades at what they cost
  std::int64_t waiting = 0;  // "CollectedCoins" while "HasCoins" is non-zero
  std::int64_t total() const { return wallet + goods + waiting; }
};

Worth worthOf(kv::PrefsStore& store);

// The store as the shops leave it after whole operations: each upgrade's price, duration and
// count agree, skins are owned under their own number, counts within their caps, the wallet
// not negative. One line per disagreement.
std::vector<std::string> inconsistencies(kv::PrefsStore& store);

// The keys the worth is made of, "key=value" joined, for a person reading a failure.
std::string describeWorthKeys(kv::PrefsStore& store);

}  // namespace hardening
