// Every price the shop shows is the price its press charges: each skin's buy control, each
// power-up's buy control, and each upgrade's cost label before one press and after it. The
// presses go through the buttons as the player makes them, so a label and a binding that
// drifted apart show here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "menu_game.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using menutest::MenuGame;

// The number in a label such as "180 LC" or "BUY 5 LC".
std::int64_t priceIn(const std::string& label) {
  const std::size_t end = label.rfind(" LC");
  EXPECT_NE(end, std::string::npos) << "no price in \"" << label << "\"";
  if (end == std::string::npos) return -1;
  std::size_t begin = end;
  while (begin > 0 && label[begin - 1] >= '0' && label[begin - 1] <= '9') --begin;
  return std::stoll(label.substr(begin, end - begin));
}

std::string labelOf(kv::Object o) { return o.find<kv::Text>().text(); }

// Shows the screen a control is on, as the home screen's tab does, and clicks it.
void press(kv::Object control) {
  for (kv::Object p = control.parent(); p; p = p.parent()) p.setActive(true);
  std::string why;
  ASSERT_TRUE(control.get<kv::Button>().click(&why)) << control.name() << ": " << why;
}

constexpr std::int32_t kRich = 1000000;

TEST(ShopLabels, EachSkinsBuyControlChargesWhatItShows) {
  MenuGame game({{"Coin", kRich}});
  UIManager& m = game.menu();
  ASSERT_EQ(m.skins.size(), 13u);
  for (std::size_t n = 1; n < m.skins.size(); ++n) {
    const kv::Object buy = m.skins[n].childNamed("Buy");
    ASSERT_TRUE(buy) << "skin " << n;
    const std::int64_t shown = priceIn(labelOf(buy));
    const std::int32_t before = m.coins;
    press(buy);
    EXPECT_EQ(before - m.coins, shown) << "skin " << n << " shows \"" << labelOf(buy) << "\"";
    EXPECT_EQ(game.prefs().loadInt("Is" + std::to_string(n) + "SkinSold"), static_cast<std::int32_t>(n));
  }
}

TEST(ShopLabels, EachPowerUpsBuyAndUpgradeChargeWhatTheyShow) {
  MenuGame game({{"Coin", kRich}, {"highlevel", 30}});  // every panel open
  UIManager& m = game.menu();
  ASSERT_EQ(m.PowerUps.size(), 5u);
  for (std::size_t i = 0; i < m.PowerUps.size(); ++i) {
    const kv::Object panel = m.PowerUps[i];
    const kv::Object buy = panel.childNamed("Buy");
    ASSERT_TRUE(buy) << panel.name();
    std::int32_t before = m.coins;
    const std::string buyLabel = labelOf(buy);
    press(buy);
    EXPECT_EQ(before - m.coins, priceIn(buyLabel)) << panel.name() << " shows \"" << buyLabel << "\"";

    for (int upgrade = 0; upgrade < 2; ++upgrade) {  // the first price and the doubled one
      const std::string costLabel = labelOf(panel.child(1));
      before = m.coins;
      press(panel.child(0));
      EXPECT_EQ(before - m.coins, priceIn(costLabel)) << panel.name() << " upgrade " << upgrade << " shows \"" << costLabel << "\"";
    }
  }
}

}  // namespace
