// A game killed between any two store writes of a menu operation and started again never
// leaves the player poorer: whatever the coins paid for is owned, or the coins are still there.
// Each case replays the operation's writes up to every cut, starts a new run on that store
// and weighs what the player has: the wallet plus the price of every item held.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "menu_game.h"

namespace {

using menutest::JournalPrefs;
using menutest::MenuGame;
using menutest::Value;
using menutest::Values;

std::int32_t intIn(const Values& v, const std::string& key) {
  auto it = v.find(key);
  const std::int32_t* i = it == v.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
  return i ? *i : 0;
}

struct PurchaseCase {
  const char* name;
  Values store;
  std::function<void(UIManager&)> buy;
  std::int32_t price;
  std::function<std::int32_t(const Values&)> held;  // units of the item in a store
};
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class KilledPurchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(KilledPurchase, NeverCostsCoinsAndStoresTheWalletAtOnce) {
  const PurchaseCase& c = GetParam();
  Values before;
  std::vector<JournalPrefs::Write> journal;
  std::size_t from = 0;
  std::int32_t coinsBefore = 0;
  {
    MenuGame game(c.store);
    ASSERT_TRUE(UIManager::instance);
    coinsBefore = game.menu().coins;
    before = game.prefs().values();
    from = game.prefs().journal().size();
    c.buy(game.menu());
    ASSERT_EQ(game.menu().coins, coinsBefore - c.price) << "the buy itself was refused";
    journal = game.prefs().journal();
  }
  const std::size_t writes = journal.size() - from;
  EXPECT_GE(writes, 2u) << "the item and the wallet";
  for (std::size_t cut = 0; cut <= writes; ++cut) {
    const Values killed = JournalPrefs::replay(before, journal, from, cut);
    const std::int32_t bought = c.held(killed) - c.held(before);
    ASSERT_TRUE(bought == 0 || bought == 1) << "killed after " << cut << " writes";
    MenuGame next(killed);
    ASSERT_TRUE(UIManager::instance);
    const std::int32_t coins = next.menu().coins;
    EXPECT_GE(coins, coinsBefore - c.price * bought) << "killed after " << cut << " of " << writes << " writes";
    if (cut == writes) {
      EXPECT_EQ(bought, 1) << "the item is stored by the operation itself";
      EXPECT_EQ(coins, coinsBefore - c.price) << "the wallet is stored by the operation itself";
    }
  }
}

const PurchaseCase kPurchases[] = {
    {"skin4",
     {{"Coin", 5000}},
     [](UIManager& m) { m.BuyLastSkin(); },
     4000,
     [](const Values& v) { return intIn(v, "Is4SkinSold") == 4 ? 1 : 0; }},
    {"skin1_exact",
     {{"Coin", 180}},
     [](UIManager& m) { m.BuyFirstSkin(); },
     180,
     [](const Values& v) { return intIn(v, "Is1SkinSold") == 1 ? 1 : 0; }},
    {"light_charge",
     {{"Coin", 50}},
     [](UIManager& m) { m.BuyVisibility(); },
     5,
     [](const Values& v) { return intIn(v, "visibilityTimes"); }},
    {"eagle_charge",
     {{"Coin", 50}, {"EagleVisionTimes", 2}},
     [](UIManager& m) { m.BuyEagleVision(); },
     50,
     [](const Values& v) { return intIn(v, "EagleVisionTimes"); }},
    {"antiwall_upgrade",
     {{"Coin", 100}},
     [](UIManager& m) { m.Upgradeantiwall(); },
     10,
     [](const Values& v) { return intIn(v, "UpgradeAntiWallTimes"); }},
};
INSTANTIATE_TEST_SUITE_P(Menu, KilledPurchase, ::testing::ValuesIn(kPurchases),
                         [](const auto& info) { return std::string(info.param.name); });

// Coins owed at a menu start (the run's coins handed back, a challenge reward) reach the
// wallet even when the start is cut short and the game starts again.
struct OwedCase {
  const char* name;
  Values store;
  std::int32_t wallet;  // what the first start ends with
};
void PrintTo(const OwedCase& c, std::ostream* os) { *os << c.name; }

class KilledStart : public ::testing::TestWithParam<OwedCase> {};

TEST_P(KilledStart, PaysWhatIsOwedWhateverTheCut) {
  const OwedCase& c = GetParam();
  std::vector<JournalPrefs::Write> journal;
  Values after;
  {
    MenuGame first(c.store);
    ASSERT_TRUE(UIManager::instance);
    ASSERT_EQ(first.menu().coins, c.wallet);
    journal = first.prefs().journal();
    after = first.prefs().values();
  }
  for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
    MenuGame next(JournalPrefs::replay(c.store, journal, 0, cut));
    ASSERT_TRUE(UIManager::instance);
    EXPECT_GE(next.menu().coins, c.wallet) << "killed after " << cut << " of " << journal.size() << " writes";
  }
  // left alone, the stored wallet is exact and the next start pays nothing twice
  MenuGame again(after);
  ASSERT_TRUE(UIManager::instance);
  EXPECT_EQ(again.menu().coins, c.wallet);
  EXPECT_EQ(intIn(again.prefs().values(), "Coin"), c.wallet);
}

const OwedCase kOwed[] = {
    {"run_coins", {{"HasCoins", 2}, {"CollectedCoins", 35}, {"Coin", 100}}, 135},
    {"first_challenge", {{"StarsCollected", 30}, {"Coin", 100}}, 300},
    {"three_challenges", {{"StarsCollected", 95}, {"highlevel", 25}}, 1800},
    {"run_coins_and_reward", {{"HasCoins", 2}, {"CollectedCoins", 40}, {"StarsCollected", 31}}, 240},
};
INSTANTIATE_TEST_SUITE_P(Menu, KilledStart, ::testing::ValuesIn(kOwed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
