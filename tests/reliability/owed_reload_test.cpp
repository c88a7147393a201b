// With the ad network failing in every way — initialisation failing, loads failing, showings
// skipped or failing, long delays, the connection coming and going — a restart or a return to
// the menu always reaches its reload: the player is never left on a screen that no longer
// answers. Randomised over the outcomes, with the seed in the failure message.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/session/game_session.h"
#include "engine/ads/simulated_ad_client.h"
#include "flow/Keys.h"
#include "platform/registry.h"

namespace {

kv::Behaviour* liveInstance(engine::Engine& e, std::string_view cls) {
  kv::Behaviour* found = nullptr;
  e.world().forEachObject([&](kv::ObjectId id, engine::ObjectRecord& r) {
    if (found || !r.activeInHierarchy) return;
    for (auto& slot : r.behaviours)
      if (slot.created && slot.behaviour->className() == cls) found = slot.behaviour.get();
    (void)id;
  });
  return found;
}

bool call(engine::Engine& e, std::string_view cls, std::string_view op, kv::FieldValue arg = {}) {
  kv::Behaviour* b = liveInstance(e, cls);
  const kv::ClassInfo* info = kv::findClass(cls);
  const kv::OperationInfo* o = info ? info->operation(op) : nullptr;
  if (!b || !o) return false;
  o->call(*b, arg);
  return true;
}

TEST(OwedReload, EveryExitFromPlayReloadsWhateverTheAdNetworkDoes) {
  constexpr int kRuns = 16;
  constexpr float kDt = 1.0f / 30;
  for (int seed = 0; seed < kRuns; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 17u);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    session::GameSession game(session::Options{});
    engine::SimulatedAdSettings& ads = game.ads().settings();
    ads.initSucceeds = chance(0.6);
    ads.loadsFill = chance(0.6);
    ads.showOutcome = static_cast<engine::SimulatedAdSettings::ShowOutcome>(rng() % 3);
    const double delays[] = {0.0, 0.3, 1.5, 4.0};
    ads.delaySeconds = delays[rng() % 4];
    game.scripted()->online = chance(0.8);
    game.start(kDt);
    ASSERT_TRUE(call(game.engine(), "UIManager", "PlayLevel", std::int64_t{1}));
    const int playFrames = static_cast<int>(rng() % 90);
    for (int i = 0; i < playFrames; ++i) {
      if (chance(0.01)) game.scripted()->online = !game.scripted()->online;  // the connection comes and goes
      game.frame(kDt);
    }
    const int loadsBefore = game.engine().sceneLoads();
    const bool restart = chance(0.5);
    ASSERT_TRUE(call(game.engine(), "GUIevents", restart ? "Restart" : "BackToMenu"));
    bool reloaded = false;
    for (int i = 0; i < 30 * 30 && !reloaded; ++i) {  // 30 s of frames at most
      game.frame(kDt);
      reloaded = game.engine().sceneLoads() > loadsBefore && !game.prefs().contains(keys::LoadScene.name);
    }
    EXPECT_TRUE(reloaded) << (restart ? "restart" : "back to menu") << " init " << ads.initSucceeds << " fill " << ads.loadsFill
                          << " show " << static_cast<int>(ads.showOutcome) << " delay " << ads.delaySeconds;
  }
}

}  // namespace
