// Menu start-up: the coins play mode handed back, the highest opened level with its buttons
// and pages, the volumes, the totals and the three one-time challenge rewards.
#include <array>
#include <cstddef>
#include <string>
#include "flow/Counts.h"
#include "platform/prefs.h"

#include "flow/Keys.h"
#include "menu/SceneList.h"
#include "menu/UIManager.h"
#include "platform/app.h"

namespace {

constexpr std::int32_t kLevelsPerPage = 10;

struct Challenge {
  bool (*holds)(const UIManager&);
  keys::Int key;
  std::int32_t coins;
  const char* panelText;
};

// In table order; the panel ends up showing the text of the last row that pays.
const std::array<Challenge, 3> kChallenges{{
    {[](const UIManager& m) { return m.totalStars >= 30; }, keys::doneFirstChallenge, 200, "200 LC"},
    {[](const UIManager& m) { return m.highlevelOpened >= 20; }, keys::doneSecondChallenge, 600, "600 LC"},
    {[](const UIManager& m) { return m.totalStars >= 90; }, keys::doneLastChallenge, 1000, "1000 LC"},
}};

}  // namespace

void UIManager::onBegin() {
  takeCoinsFromPlay();
  if (keys::has(keys::StarsCollected)) totalStars = keys::load(keys::StarsCollected);
  started_ = true;
  startSkinShop();
  openLevels();
  restoreVolumes();
  startPowerUpShop();
  writeTotals();
  payChallenges();
  startTimedReward();
  CoinText.setText(std::to_string(coins));
}

// Back to menu leaves the run's coins under "CollectedCoins" with "HasCoins" 2; they join
// the wallet exactly once.
void UIManager::takeCoinsFromPlay() {
  if (keys::has(keys::HasStars)) hasStars = keys::load(keys::HasStars);
  if (keys::has(keys::HasCoins)) HasCoins = keys::load(keys::HasCoins);
  coins = keys::load(keys::Coin);
  kv::log(std::to_string(coins));
  if (HasCoins != 0) {
    // The wallet and the closing of the hand-over land together: a game killed at any moment
    // adds the run's coins exactly once.
    const kv::PrefsGroup together(kv::prefs());
    if (keys::has(keys::CollectedCoins)) {
      coins = counts::add(coins, keys::load(keys::CollectedCoins));
      keys::store(keys::Coin, coins);
      keys::store(keys::HasCoins, 0);
      keys::erase(keys::CollectedCoins);
      kv::log(std::to_string(coins));
    }
    if (keys::has(keys::totalcoins)) {
      coins = keys::load(keys::totalcoins);
      keys::store(keys::Coin, coins);
      keys::store(keys::HasCoins, 0);
      keys::erase(keys::totalcoins);
    }
  }
  keys::store(keys::Coin, coins);
  kv::log(std::to_string(coins));
}

void UIManager::openLevels() {
  if (keys::has(keys::highlevel)) highlevelOpened = keys::load(keys::highlevel);
  levelIndex = keys::load(keys::levelSelector);
  if (highlevelOpened < levelIndex) {
    highlevelOpened = levelIndex;
    keys::store(keys::highlevel, levelIndex);
  }
  for (std::size_t i = 0; i < levelsLOLO.size(); ++i) {
    const bool open = static_cast<std::int64_t>(i) <= highlevelOpened;
    levelsLOLO[i].setInteractable(open);
    levelsLOLO[i].object().child(1).setActive(!open);
  }
  for (std::size_t k = 0; k < 4; ++k) {
    if (highlevelOpened < kLevelsPerPage * static_cast<std::int32_t>(k + 1)) break;
    menu::at(Swipes, k).setActive(true);
  }
}

void UIManager::restoreVolumes() {
  musicSlider.setValue(keys::load(keys::music));
  SFXSlider.setValue(keys::load(keys::SFX));
  ChangeVolumeMusic(musicSlider.value());
  ChangeVolumeSFX(SFXSlider.value());
  SaveVolumes();
}

void UIManager::writeTotals() {
  totallightCoinstext.setText(std::to_string(coins) + " LC");
  totalStarsText.setText(std::to_string(totalStars));
  totalLelvelsUnlockedText.setText(std::to_string(std::int64_t{highlevelOpened} + 1));
}

// The key, not the condition, keeps a reward from being paid twice.
void UIManager::payChallenges() {
  for (std::size_t row = 0; row < kChallenges.size(); ++row) {
    const Challenge& c = kChallenges[row];
    if (!c.holds(*this)) continue;
    if (!keys::has(c.key)) {
      coins = counts::add(coins, c.coins);
      Conragts.setActive(true);
      Conragts.find<kv::Text>().setText(c.panelText);
      sucessFX.play();
      // The reward and its mark land together: never paid twice, never lost.
      const kv::PrefsGroup together(kv::prefs());
      keys::store(keys::Coin, coins);
      keys::store(c.key, 1);
    }
    menu::at(CheckMarks, row).setActive(true);
  }
}
