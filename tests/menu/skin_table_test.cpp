// Every skin of the shop through the operation name its buttons bind to: the price, the value
// its owned key takes and the congratulation text; and every select operation equips its own
// skin and nothing else.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "menu_game.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {

using menutest::MenuGame;

// Drives the skin shop through operation names looked up in the class registry, so a renamed or
// unregistered operation fails here even though the method still compiles. One test takes each
// priced skin from refusal to purchase; the other walks the select operations and checks every
// entry after each. A failed lookup ends only this helper, and the calling test carries on with
// its own checks.
void callByName(UIManager& m, const std::string& operation) {
  const kv::ClassInfo* info = kv::findClass("UIManager");
  ASSERT_NE(info, nullptr);
  const kv::OperationInfo* op = info->operation(operation);
  ASSERT_NE(op, nullptr) << "UIManager has no operation " << operation;
  op->call(m, kv::FieldValue{});
}

// The number n serves three times: as the index into skins, as the digits in the owned key and as
// the value stored under it. Skin 4 is skins[4] and stores 4 under Is4SkinSold. Skin 0 is the
// default and has no row.
struct SkinCase {
  int n;
  const char* buy;
  std::int32_t cost;
  const char* panelText;
};
void PrintTo(const SkinCase& c, std::ostream* os) { *os << c.buy; }

class SkinBuy : public ::testing::TestWithParam<SkinCase> {};

// Uses one menu for both presses. For skin 1 the first comes with 179 coins and must leave the
// wallet, the key and the entry untouched; the second comes with 180 and must leave nothing in the
// wallet.
TEST_P(SkinBuy, RefusedOneCoinShortThenBoughtForItsPrice) {
  const SkinCase& c = GetParam();
  const std::string key = "Is" + std::to_string(c.n) + "SkinSold";
  MenuGame game({{"Coin", c.cost - 1}});
  ASSERT_TRUE(UIManager::instance);
  UIManager& m = game.menu();
  const kv::Object entry = m.skins[static_cast<std::size_t>(c.n)];

  callByName(m, c.buy);
  EXPECT_TRUE(m.Notyet.activeSelf());
  EXPECT_FALSE(m.Conragts.activeSelf());
  EXPECT_EQ(m.coins, c.cost - 1);
  // The key must be absent after a refusal, not merely hold zero.
  EXPECT_FALSE(game.prefs().contains(key));
  EXPECT_FALSE(entry.get<kv::Button>().interactable());
  EXPECT_TRUE(entry.childNamed("Buy"));

  m.Notyet.setActive(false);
  m.coins = c.cost;
  callByName(m, c.buy);
  EXPECT_FALSE(m.Notyet.activeSelf());
  EXPECT_EQ(m.coins, 0);
  EXPECT_EQ(game.prefs().loadInt(key), c.n);
  EXPECT_TRUE(entry.get<kv::Button>().interactable());
  EXPECT_TRUE(m.Conragts.activeSelf());
  // Compared character for character, so the leading space in one row's text counts.
  EXPECT_EQ(m.Conragts.find<kv::Text>().text(), c.panelText);
  // buying does not equip
  EXPECT_EQ(m.SelectIndex, 0);
  EXPECT_FALSE(game.prefs().contains("isEquipped"));
  // A frame runs before the lookup, so the test asks only that the buy control is gone by then,
  // not at the moment of the press.
  game.frame();
  EXPECT_FALSE(entry.childNamed("Buy")) << "the buy control goes once the skin is owned";
}

INSTANTIATE_TEST_SUITE_P(
    Menu, SkinBuy,
    ::testing::Values(SkinCase{1, "BuyFirstSkin", 180, "The Adventurer"}, SkinCase{2, "BuySecondSkin", 560, "The Knight"},
                      SkinCase{3, "BuyThirdSkin", 1240, "The Sensei"}, SkinCase{4, "BuyLastSkin", 4000, "The Alien"},
                      SkinCase{5, "BuyVikingSkin", 5000, "The Viking"}, SkinCase{6, "BuyfinnSkin", 6000, " The Blue Guy"},
                      SkinCase{7, "BuyLaCasaSkin", 7500, "The Red Mafia"}, SkinCase{8, "BuyLuffySkin", 9999, "The Freedom Guy"},
                      SkinCase{9, "BuyPeakySkin", 10500, "The Boss"}, SkinCase{10, "BuySmurfSkin", 12000, "The White Hat"},
                      SkinCase{11, "BuyKingSkin", 15000, "The King"}, SkinCase{12, "BuyGenieSkin", 20000, "The Genie"}),
    [](const auto& info) { return std::string(info.param.buy); });

// After each of the 13 selections all 13 entries are checked, so a marker that fails to appear and
// one that fails to clear both show.
TEST(SkinSelect, EachOperationEquipsItsOwnSkinOnly) {
  const char* const selects[] = {"SelectDefault", "SelectOne",    "SelectTwo",   "SelectThree", "SelectFour",
                                 "SelectFive",    "Selectsix",    "Selectseven", "SelectEight", "SelectNine",
                                 "SelectTen",     "SelectEleven", "SelectTwelve"};
  // Nothing has been bought in this store, yet every select operation is expected to equip.
  // Ownership is enforced by the entry's button, which stays non-interactable until the purchase.
  MenuGame game({});
  ASSERT_TRUE(UIManager::instance);
  UIManager& m = game.menu();
  ASSERT_EQ(m.skins.size(), 13u);
  // walked backwards, so that a marker left over from the previous choice shows
  for (int k = 12; k >= 0; --k) {
    callByName(m, selects[k]);
    EXPECT_EQ(m.SelectIndex, k) << selects[k];
    EXPECT_EQ(game.prefs().loadInt("isEquipped"), k) << selects[k];
    // The marker on the shop card and the background character must move together; after
    // SelectFour only index 4 is active in both lists.
    for (std::size_t i = 0; i < m.skins.size(); ++i) {
      const bool equipped = static_cast<int>(i) == k;
      EXPECT_EQ(m.skins[i].childNamed("Select").activeSelf(), equipped) << selects[k] << ", entry " << i;
      EXPECT_EQ(m.bgCharacters[i].activeSelf(), equipped) << selects[k] << ", character " << i;
    }
  }
}

}  // namespace
