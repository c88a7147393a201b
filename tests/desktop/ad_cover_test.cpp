// A full-screen ad in the window covers the game as on a phone: under it no game frame runs,
// so a revive ad watched past the game-over countdown still revives, a restart paid by an
// interstitial still restarts, and presses land on the ad, not on the game beneath it.
#include <SDL.h>

#include "engine/ads/simulated_ad_client.h"
#include "engine/core/engine.h"
#include "engine/core/physics_backend.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

class AdCover : public WindowTest {
 protected:
  engine::SimulatedAdClient& ads() { return game().session().ads(); }
  int sceneLoads() { return game().session().engine().sceneLoads(); }
  int shows(engine::AdKind kind) { return ads().requests().shows(kind); }

  // The test ad's Close, where the window draws it, once its countdown is over.
  void closeAd() {
    ASSERT_TRUE(ads().fullScreenAd().waitingForUser) << "the ad's countdown is not over";
    const float w = game().renderer().ui().referenceWidth();
    mouse(SDL_MOUSEBUTTONDOWN, w - 150, 990);
    mouse(SDL_MOUSEBUTTONUP, w - 150, 990);
    frames(2);  // the click, then the end of the ad
  }
  void die() {
    engine::ContactEvent e;
    e.kind = engine::ContactEvent::Kind::Solid;
    e.a = at("@GameManager.player").id();
    e.b = at("@GameManager.levels/1/L01-wall-1").id();
    game().session().engine().deliverContact(e);
  }
};

TEST_F(AdCover, ARevivePaidByAnAdLongerThanTheCountdownRevives) {
  wait(1.5f);  // the rewarded ad has loaded
  playLevel(1);
  die();
  wait(2.1f);
  const kv::Object watch = at("@GameManager.GameOver/1/Watch");
  ASSERT_TRUE(watch.activeInHierarchy());
  ads().settings().playSeconds = 9;  // past the 7 s countdown
  click(watch);
  ASSERT_EQ(shows(engine::AdKind::Rewarded), 1);

  wait(9.6f);
  EXPECT_EQ(sceneLoads(), 1) << "the countdown ran out under the ad";
  EXPECT_TRUE(at("@GameManager.GameOver").activeInHierarchy());
  click(watch);  // where the game's button was: the ad takes the press
  EXPECT_EQ(shows(engine::AdKind::Rewarded), 1) << "a press went through the ad to the game";

  closeAd();
  EXPECT_FALSE(ads().coversScreen());
  EXPECT_FALSE(at("@GameManager.GameOver").activeInHierarchy()) << "the reward was not paid";
  wait(8);
  EXPECT_EQ(sceneLoads(), 1);
  EXPECT_TRUE(at("@GameManager.levels/1").activeInHierarchy());
}

TEST_F(AdCover, ARestartPaidByAnInterstitialRestartsTheLevel) {
  wait(1.5f);  // the interstitial has loaded
  playLevel(2);
  call("GUIevents", "Restart");
  ASSERT_EQ(shows(engine::AdKind::Interstitial), 1);
  wait(6);  // the ad opens and counts down
  EXPECT_TRUE(game().session().prefs().contains("Restart")) << "a pause hook ran under the ad";
  EXPECT_EQ(sceneLoads(), 1);

  closeAd();
  frames(2);
  EXPECT_EQ(sceneLoads(), 2);
  EXPECT_FALSE(at("/Menu").activeInHierarchy()) << "the restart went back to the menu";
  EXPECT_TRUE(at("@GameManager.levels/2").activeInHierarchy());
}

}  // namespace
}  // namespace desktop_test
