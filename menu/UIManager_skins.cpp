// The skin shop: twelve skins bought for coins, any owned one (or the default) equipped.
#include <array>
#include <cstddef>
#include <string>

#include "flow/Keys.h"
#include "menu/SceneList.h"
#include "menu/ShopTables.h"
#include "menu/UIManager.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/registry.h"

namespace {

// Index N is skin N; skin 0 is the default, always owned and never sold. Prices and texts
// are the shop table's.
const std::array<std::int32_t UIManager::*, menu::kSkinOffers.size()> kSold{
    nullptr,
    &UIManager::isSkin1Sold,
    &UIManager::isSkin2Sold,
    &UIManager::isSkin3Sold,
    &UIManager::isSkin4Sold,
    &UIManager::isSkin5Sold,
    &UIManager::isSkin6Sold,
    &UIManager::isSkin7Sold,
    &UIManager::isSkin8Sold,
    &UIManager::isSkin9Sold,
    &UIManager::isSkin10Sold,
    &UIManager::isSkin11Sold,
    &UIManager::isSkin12Sold,
};

}  // namespace

void UIManager::startSkinShop() {
  for (int n = 1; n < static_cast<int>(kSold.size()); ++n) this->*kSold[static_cast<std::size_t>(n)] = kv::prefs().loadInt(keys::skinSold(n));
  for (int n = 1; n < static_cast<int>(kSold.size()); ++n) {
    if (this->*kSold[static_cast<std::size_t>(n)] != n) continue;
    const kv::Object entry = menu::at(skins, static_cast<std::size_t>(n));
    entry.get<kv::Button>().setInteractable(true);
    kv::destroy(entry.childNamed("Buy"));
  }
  SelectIndex = keys::has(keys::isEquipped) ? keys::load(keys::isEquipped) : 0;
  showSelection();
}

void UIManager::showSelection() {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const bool equipped = static_cast<std::int64_t>(i) == SelectIndex;
    skins[i].childNamed("Select").setActive(equipped);
    menu::at(bgCharacters, i).setActive(equipped);
  }
}

void UIManager::buySkin(int n) {
  const menu::SkinOffer& skin = menu::kSkinOffers[static_cast<std::size_t>(n)];
  std::int32_t& sold = this->*kSold[static_cast<std::size_t>(n)];
  if (coins < skin.cost || sold == n) {
    Notyet.setActive(true);
  } else {
    coins -= skin.cost;
    {
      // The skin and its price land together: a game killed at any moment has either bought
      // it or not, and paid for exactly what it has.
      const kv::PrefsGroup together(kv::prefs());
      kv::prefs().storeInt(keys::skinSold(n), n);
      keys::store(keys::Coin, coins);
    }
    // The skin is owned from here on: a second press before the next menu start (its "Buy"
    // control goes only at the end of the frame) is refused instead of charged again.
    sold = n;
    const kv::Object entry = menu::at(skins, static_cast<std::size_t>(n));
    entry.get<kv::Button>().setInteractable(true);
    kv::destroy(entry.child(0));
    Conragts.setActive(true);
    Conragts.find<kv::Text>().setText(skin.panelText);
    sucessFX.play();
    vfx.play();
  }
  if (n >= menu::kFirstSkinWithAdvert && kv::app().internetReachable()) kv::callOperation(basicAD, "InterAd", "ShowAd", kClassName);
}

void UIManager::selectSkin(int k) {
  SelectIndex = k;
  keys::store(keys::isEquipped, k);
  showSelection();
}

void UIManager::SaveCoinsShop() { keys::store(keys::Coin, coins); }

void UIManager::BuyFirstSkin() { buySkin(1); }
void UIManager::BuySecondSkin() { buySkin(2); }
void UIManager::BuyThirdSkin() { buySkin(3); }
void UIManager::BuyLastSkin() { buySkin(4); }
void UIManager::BuyVikingSkin() { buySkin(5); }
void UIManager::BuyfinnSkin() { buySkin(6); }
void UIManager::BuyLaCasaSkin() { buySkin(7); }
void UIManager::BuyLuffySkin() { buySkin(8); }
void UIManager::BuyPeakySkin() { buySkin(9); }
void UIManager::BuySmurfSkin() { buySkin(10); }
void UIManager::BuyKingSkin() { buySkin(11); }
void UIManager::BuyGenieSkin() { buySkin(12); }

void UIManager::SelectDefault() { selectSkin(0); }
void UIManager::SelectOne() { selectSkin(1); }
void UIManager::SelectTwo() { selectSkin(2); }
void UIManager::SelectThree() { selectSkin(3); }
void UIManager::SelectFour() { selectSkin(4); }
void UIManager::SelectFive() { selectSkin(5); }
void UIManager::Selectsix() { selectSkin(6); }
void UIManager::Selectseven() { selectSkin(7); }
void UIManager::SelectEight() { selectSkin(8); }
void UIManager::SelectNine() { selectSkin(9); }
void UIManager::SelectTen() { selectSkin(10); }
void UIManager::SelectEleven() { selectSkin(11); }
void UIManager::SelectTwelve() { selectSkin(12); }
