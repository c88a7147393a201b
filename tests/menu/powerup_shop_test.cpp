// The power-up shop over the real scene, one row per power-up: each has its own charge price,
// cap, first upgrade price and keys, so a slip in one row's numbers shows only in that row.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "menu_game.h"
#include "platform/ui.h"

namespace {

using menutest::MenuGame;
using menutest::Values;

// Runs one table of power-ups through two parameterized tests, then a damaged price through a
// third. Each test builds a menu on a prepared store, calls the shop operations directly through
// member pointers, and compares three places that must agree: the wallet in memory, the keys in
// the store and the labels on the panel. Wallets are set by hand just before a press, so each
// refusal has a single possible cause.
struct PowerUpRow {
  const char* name;
  int panel;
  void (UIManager::*buy)();
  void (UIManager::*upgrade)();
  const char* countKey;
  const char* durationKey;
  const char* costKey;
  const char* upgradesKey;
  std::int32_t buyCost;
  std::int32_t refusedAbove;
  std::int32_t firstUpgradeCost;
};
// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// the row type; failures then print the row's name instead of its raw bytes.
void PrintTo(const PowerUpRow& r, std::ostream* os) { *os << r.name; }

// The second number of a row is its panel's index in PowerUps. Of the last three, the middle one
// is the highest count at which a buy still succeeds, so a player can end up owning one more:
// light sells at 10 owned and refuses at 11.
const PowerUpRow kRows[] = {
    {"light", 0, &UIManager::BuyVisibility, &UIManager::UpgradeVisiblity, "visibilityTimes", "visibilityDuration",
     "visibilityUpgradeCoins", "UpgradeVisibilityTimes", 5, 10, 5},
    {"antiwall", 1, &UIManager::BuyAntiWall, &UIManager::Upgradeantiwall, "AntiWallTimes", "antiWallDuration",
     "antiwallupgradeCoins", "UpgradeAntiWallTimes", 10, 6, 10},
    {"antiobstacle", 2, &UIManager::BuyAntiObstacle, &UIManager::Upgradeantiobstacle, "AntiObstaclesTimes",
     "AntiObstaclesDuration", "antiobstacleUpgradeCoins", "UpgradeAntiObstacleTimes", 20, 6, 15},
    {"slowdown", 3, &UIManager::BuySlowDown, &UIManager::Upgradeslowdown, "SlowDownTimes", "SlowDownDuration",
     "slowDownUpgradeCoins", "UpgradeSlowDownTimes", 30, 5, 20},
    {"eaglevision", 4, &UIManager::BuyEagleVision, &UIManager::UpgradeEagleVision, "EagleVisionTimes", "EagleVisionDuration",
     "EagleVisionUpgradeCoins", "UpgradeEagleVisionTimes", 50, 5, 25},
};

// Every panel open, the level-20 challenge already paid so that no reward joins the wallet.
Values openShop(Values extra) {
  // Assigned after the caller's values, so these two keys win over any the caller passes.
  extra["highlevel"] = 30;
  extra["doneSecondChallenge"] = 1;
  return extra;
}

// The tests reach a panel's children by position: 0 is the upgrade control, 1 its price, 2 the
// progress slider, 3 an object hidden once the cap refuses a buy, 4 the duration and 5 the owned
// count. Reordering the children in the scene breaks these tests.
kv::Object child(UIManager& m, int panel, int index) { return m.PowerUps.at(static_cast<std::size_t>(panel)).child(index); }
std::string label(UIManager& m, int panel, int index) { return child(m, panel, index).find<kv::Text>().text(); }

class PowerUpShop : public ::testing::TestWithParam<PowerUpRow> {};

// Starts at the last count that still sells and presses three times: one coin short, with the
// exact price, and above the cap. For light that is 4 coins at 10 owned, 5 coins at 10, then 1000
// coins at 11.
TEST_P(PowerUpShop, ChargesSellAtTheirPriceUpToTheCap) {
  const PowerUpRow& r = GetParam();
  MenuGame game(openShop({{r.countKey, r.refusedAbove}}));
  ASSERT_TRUE(UIManager::instance);
  UIManager& m = game.menu();
  // Reads the store on each call, so the checks see what was written and not a count held in
  // memory.
  const auto owned = [&] { return game.prefs().loadInt(r.countKey); };

  m.coins = r.buyCost - 1;
  (m.*r.buy)();
  EXPECT_TRUE(m.Notyet.activeSelf()) << "one coin short";
  EXPECT_EQ(owned(), r.refusedAbove);
  EXPECT_EQ(m.coins, r.buyCost - 1);
  // Cleared by hand so that the next check can tell whether the second press raised it again.
  m.Notyet.setActive(false);

  m.coins = r.buyCost;
  (m.*r.buy)();
  EXPECT_FALSE(m.Notyet.activeSelf());
  EXPECT_FALSE(m.MaxTimes.activeSelf()) << "the last charge below the cap sells";
  EXPECT_EQ(owned(), r.refusedAbove + 1);
  EXPECT_EQ(m.coins, 0);
  EXPECT_EQ(label(m, r.panel, 5), std::to_string(r.refusedAbove + 1));

  // More than any row's price, so only the cap can refuse this press.
  m.coins = 1000;
  (m.*r.buy)();
  EXPECT_TRUE(m.MaxTimes.activeSelf()) << "above the cap";
  EXPECT_FALSE(child(m, r.panel, 3).activeSelf());
  EXPECT_EQ(owned(), r.refusedAbove + 1);
  EXPECT_EQ(m.coins, 1000);
}

// Buys all six upgrades with exactly enough coins, tries a seventh, then starts a second menu on
// the resulting store to see what a finished upgrade looks like after a restart.
TEST_P(PowerUpShop, SixUpgradesAtDoublingPricesThenNoMore) {
  const PowerUpRow& r = GetParam();
  const std::int32_t c = r.firstUpgradeCost;
  Values after;
  {
    MenuGame game(openShop({}));
    ASSERT_TRUE(UIManager::instance);
    UIManager& m = game.menu();
    EXPECT_EQ(game.prefs().loadInt(r.costKey), c) << "the first price is created with the key";
    EXPECT_EQ(label(m, r.panel, 1), std::to_string(c) + " LC");

    m.coins = c - 1;
    (m.*r.upgrade)();
    EXPECT_TRUE(m.Notyet.activeSelf());
    EXPECT_EQ(game.prefs().loadInt(r.upgradesKey), 0);
    m.Notyet.setActive(false);

    m.coins = 63 * c;  // c + 2c + 4c + 8c + 16c + 32c
    for (int done = 1; done <= 6; ++done) {
      (m.*r.upgrade)();
      // The price doubles with each upgrade: a first price of 5 reads 10 after one upgrade, 40
      // after three and 320 after six.
      const std::int32_t next = c << done;
      ASSERT_FALSE(m.Notyet.activeSelf()) << "upgrade " << done;
      EXPECT_EQ(game.prefs().loadInt(r.costKey), next) << "upgrade " << done;
      // Durations count up from 5 seconds, one per upgrade, so six upgrades end at 11.
      EXPECT_EQ(game.prefs().loadInt(r.durationKey), 5 + done) << "upgrade " << done;
      EXPECT_EQ(game.prefs().loadInt(r.upgradesKey), done);
      EXPECT_EQ(game.prefs().loadInt("Coin"), m.coins);
      EXPECT_EQ(label(m, r.panel, 1), std::to_string(next) + " LC");
      EXPECT_EQ(label(m, r.panel, 4), std::to_string(5 + done) + " SEC");
      EXPECT_FLOAT_EQ(child(m, r.panel, 2).find<kv::Slider>().value(), static_cast<float>(done));
    }
    EXPECT_EQ(m.coins, 0);
    EXPECT_TRUE(child(m, r.panel, 0).activeSelf()) << "the control goes at the next start, not now";

    // Far above the seventh price, which is at most 64 * 25 = 1600, so the refusal can come only
    // from the limit of six.
    m.coins = 100000;
    (m.*r.upgrade)();
    EXPECT_TRUE(m.MaxUpgradeTimes.activeSelf());
    EXPECT_EQ(m.coins, 100000);
    EXPECT_EQ(game.prefs().loadInt(r.upgradesKey), 6);
    EXPECT_EQ(game.prefs().loadInt(r.costKey), 64 * c);
    // Copied out before the block ends, because the store is reached through this game; the first
    // menu is gone before the second one starts.
    after = game.prefs().values();
  }
  MenuGame next(after);
  ASSERT_TRUE(UIManager::instance);
  EXPECT_FALSE(child(next.menu(), r.panel, 0).activeSelf());
  EXPECT_EQ(label(next.menu(), r.panel, 4), "11 SEC");
}

INSTANTIATE_TEST_SUITE_P(Menu, PowerUpShop, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged save may hold any price. A negative one is still a price the wallet can pay; the
// wallet must stop at its limit rather than overflow.
TEST(PowerUpShopDamagedSave, NegativeUpgradePriceLeavesTheWalletAtItsLimit) {
  // With 10 coins, paying this price would give 10 + 2147483648, which is 11 more than the
  // wallet's type can hold. Doubling the price would overflow too, so it is expected to stay where
  // it is while the upgrade still counts.
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  MenuGame game(openShop({{"antiwallupgradeCoins", kLowest}, {"Coin", 10}}));
  ASSERT_TRUE(UIManager::instance);
  UIManager& m = game.menu();
  m.Upgradeantiwall();
  EXPECT_EQ(m.coins, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(game.prefs().loadInt("Coin"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(game.prefs().loadInt("antiwallupgradeCoins"), kLowest);
  EXPECT_EQ(game.prefs().loadInt("UpgradeAntiWallTimes"), 1);
}

}  // namespace
