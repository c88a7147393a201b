// A level button takes the banner off the screen as play mode starts, without throwing the
// loaded banner away: the client can show it again without a new load.
#include <gtest/gtest.h>

#include <string>

#include "app/session/game_session.h"
#include "engine/ads/simulated_ad_client.h"
#include "menu/UIManager.h"
#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

void run(session::GameSession& game, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 60) game.frame(1.0f / 60);
}

TEST(PlayLevel, HidesTheMenuBannerWithoutDestroyingIt) {
  session::GameSession game{session::Options{}};
  game.start(1.0f / 60);
  run(game, 2);
  ASSERT_TRUE(game.ads().banner().visible) << "the menu shows its banner once it has loaded";
  const int loads = game.ads().requests().loads(engine::AdKind::Banner);

  UIManager& menu = *UIManager::instance.get();
  menu.object().childNamed("Levels").setActive(true);
  std::string why;
  ASSERT_TRUE(menu.levelsLOLO[0].click(&why)) << why;
  EXPECT_FALSE(game.ads().banner().visible);
  EXPECT_TRUE(kv::findRoot("Manager").activeSelf());

  // still loaded: shown again without another load
  kv::ads().bannerShow("Banner", {});
  run(game, 1);
  EXPECT_TRUE(game.ads().banner().visible);
  EXPECT_EQ(game.ads().requests().loads(engine::AdKind::Banner), loads);
}

}  // namespace
