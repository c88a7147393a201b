// The skin shop's cards draw each skin's own figure, not one picture in thirteen colours:
// with the colours taken away, no two cards' portraits are the same outline.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/components.h"
#include "engine/core/world.h"
#include "menu_game.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using menutest::MenuGame;

// The portrait's parts as shapes and places only, rounded to whole reference pixels.
std::string outline(engine::World& world, kv::Object card) {
  const kv::Object portrait = card.childNamed("Portrait");
  if (!portrait) return {};
  std::string shape;
  for (int i = 0; i < portrait.childCount(); ++i) {
    const kv::Object part = portrait.child(i);
    auto* r = world.component<engine::UiRectComponent>(part.id(), kv::ComponentKind::UiRect);
    const kv::Vec3 at = part.position() - portrait.position();
    shape += part.get<kv::Image>().picture() + "@" + std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)) +
             ":" + std::to_string(std::lround(r ? r->width : 0)) + "x" + std::to_string(std::lround(r ? r->height : 0)) + ";";
  }
  return shape;
}

TEST(SkinPortraits, EverySkinShowsAnOutlineOfItsOwn) {
  MenuGame game({});
  UIManager& m = game.menu();
  ASSERT_EQ(m.skins.size(), 13u);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < m.skins.size(); ++i) {
    const std::string shape = outline(game.world(), m.skins[i]);
    ASSERT_FALSE(shape.empty()) << "skin " << i << " has no portrait";
    EXPECT_GE(m.skins[i].childNamed("Portrait").childCount(), 8) << "skin " << i << " is drawn with too few parts to be a figure";
    EXPECT_TRUE(seen.insert(shape).second) << "skin " << i << " has the outline of an earlier skin";
  }
}

}  // namespace
