// Every operation and hook of the HUD controller, the contact rules and the tutorial, in
// scenes where the references they follow lead nowhere: nothing may crash, and the run goes on.
#include <gtest/gtest.h>

#include <string>

#include "../core/fixture.h"
#include "hud/GUIevents.h"
#include "hud/tutorial.h"
#include "platform/registry.h"
#include "play/GameManager.h"
#include "player/collisiondetection.h"

namespace {

void callEveryOperation(kv::Behaviour& b) {
  const kv::ClassInfo* info = kv::findClass(b.className());
  ASSERT_NE(info, nullptr);
  for (const kv::OperationInfo& op : info->operations)
    op.call(b, op.arg == kv::OpArg::Float ? kv::FieldValue{-20.0} : kv::FieldValue{});
}

void touchWithEveryTag(testing_support::EngineFixture& f, kv::Object player) {
  for (const char* tag : {"wall", "spike", "coin", "CoinFirsts", "CoinTuto", "Light", "win", "TNT", "unwall"}) {
    const kv::Object thing = kv::createObject(std::string("thing-") + tag);
    thing.setTag(tag);
    f.engine.deliverContact({engine::ContactEvent::Kind::Solid, player.id(), thing.id()});
    f.engine.deliverContact({engine::ContactEvent::Kind::Volume, thing.id(), player.id()});
  }
}

class BareScene : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    kv::registerClass<GUIevents>();
    kv::registerClass<collisiondetection>();
    kv::registerClass<tutorial>();
  }
  testing_support::EngineFixture f;
};

// With a record (every reference and list of it empty) and without one.
TEST_P(BareScene, EveryOperationAndContactRunsWithoutItsReferences) {
  const bool withRecord = GetParam();
  GUIevents* gui = nullptr;
  collisiondetection* rules = nullptr;
  kv::Object player;
  f.launch([&] {
    if (withRecord) kv::createObject("Manager").addBehaviour<GameManager>().setEnabled(false);
    gui = &kv::createObject("UI").addBehaviour<GUIevents>();
    player = kv::createObject("player");
    rules = &player.addBehaviour<collisiondetection>();
    player.addBehaviour<tutorial>();
  });
  ASSERT_EQ(GameManager::instance.get() != nullptr, withRecord);
  f.frames(2);
  callEveryOperation(*gui);
  callEveryOperation(*rules);
  touchWithEveryTag(f, player);
  tutorial::lightOn = true;
  f.frames(60 * 30);  // every sequence, the tutorial script and the game-over countdown run out
  callEveryOperation(*gui);
  f.frames(60 * 10);
  EXPECT_TRUE(f.log.contains("oui kayen collision"));
}

INSTANTIATE_TEST_SUITE_P(Record, BareScene, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("withRecord") : std::string("withoutRecord"); });

}  // namespace
