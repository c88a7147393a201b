// The skin shop: twelve skins bought for coins, any owned one (or the default) equipped.
#include <array>
#include <cstddef>
#include <string>

#include "flow/Keys.h"
#include "menu/SceneList.h"
#include "menu/UIManager.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/registry.h"

namespace {

struct Skin {
  std::int32_t UIManager::*sold;  // N once skin N is owned
  std::int32_t cost;
  const char* panelText;
};

// Index N is skin N; skin 0 is the default, always owned and never sold.
const std::array<Skin, 13> kSkins{{
    {nullptr, 0, ""},
    {&UIManager::isSkin1Sold, 180, "The Adventurer"},
    {&UIManager::isSkin2Sold, 560, "The Knight"},
    {&UIManager::isSkin3Sold, 1240, "The Sensei"},
    {&UIManager::isSkin4Sold, 4000, "The Alien"},
    {&UIManager::isSkin5Sold, 5000, "The Viking"},
    {&UIManager::isSkin6Sold, 6000, " The Blue Guy"},
    {&UIManager::isSkin7Sold, 7500, "The Red Mafia"},
    {&UIManager::isSkin8Sold, 9999, "The Freedom Guy"},
    {&UIManager::isSkin9Sold, 10500, "The Boss"},
    {&UIManager::isSkin10Sold, 12000, "The White Hat"},
    {&UIManager::isSkin11Sold, 15000, "The King"},
    {&UIManager::isSkin12Sold, 20000, "The Genie"},
}};

// The first skin is the cheap one a new player buys first; no advert follows its buy press.
constexpr int kFirstSkinWithAdvert = 2;

}  // namespace

void UIManager::startSkinShop() {
  for (int n = 1; n < static_cast<int>(kSkins.size()); ++n) this->*kSkins[n].sold = kv::prefs().loadInt(keys::skinSold(n));
  for (int n = 1; n < static_cast<int>(kSkins.size()); ++n) {
    if (this->*kSkins[n].sold != n) continue;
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
  const Skin& skin = kSkins[static_cast<std::size_t>(n)];
  std::int32_t& sold = this->*skin.sold;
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
  if (n >= kFirstSkinWithAdvert && kv::app().internetReachable()) kv::callOperation(basicAD, "InterAd", "ShowAd", kClassName);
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
