// The thirteen character templates as scene 0 builds them: each still carries everything
// play needs, each look is a modest figure that fits the play capsule, and the menu's
// backdrop shows every skin exactly as play dresses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cast.h"
#include "content/scene/characters.h"
#include "hud/tutorial.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "player/AnimationEvents.h"
#include "player/MovementPlayer.h"
#include "player/collisiondetection.h"

namespace {

// Counts behaviours of type T, including types derived from it. A plain lookup would not tell one
// from two, and the tests need exactly one of each.
template <class T>
int countOf(kv::Object o) {
  int n = 0;
  for (int i = 0; i < o.behaviourCount(); ++i)
    if (dynamic_cast<T*>(o.behaviourAt(i))) ++n;
  return n;
}

// Reads the stored component record, which holds fields the tests need such as shape, clips and
// range. T has to be the record type that belongs to kind.
template <class T>
const T* component(engine::World& w, kv::Object o, kv::ComponentKind kind) {
  return w.component<T>(o.id(), kind);
}

// Half the size of each built-in mesh at scale 1, along x, y, z.
kv::Vec3 halfExtent(kv::Mesh mesh) {
  // Cylinders and capsules are 2 high and 1 across before scaling; the other meshes are taken as a
  // cube with sides of 1.
  switch (mesh) {
    case kv::Mesh::Cylinder:
    case kv::Mesh::Capsule: return {0.5f, 1, 0.5f};
    default: return {0.5f, 0.5f, 0.5f};
  }
}

class Characters : public ::testing::Test {
 protected:
  // googletest makes a new fixture for each test, so each one starts from a newly built scene.
  look::Cast cast;
};

TEST_F(Characters, EverySkinCarriesWhatPlayNeeds) {
  const std::vector<kv::Object> skins = cast.templates();
  // Must end the test on a wrong count: the index is also used for kSkinNames, which has 13
  // entries.
  ASSERT_EQ(skins.size(), 13u);
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const kv::Object skin = skins[i];
    SCOPED_TRACE(look::kSkinNames[i]);
    EXPECT_EQ(skin.name(), "Character " + std::to_string(i));
    EXPECT_TRUE(skin.compareTag("Player"));
    EXPECT_TRUE(skin.get<kv::CharacterMover>());
    const auto* capsule = component<engine::ColliderComponent>(cast.world(), skin, kv::ComponentKind::Collider);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->shape, kv::ColliderShape::Capsule);
    EXPECT_FALSE(capsule->trigger);
    const auto* clips = component<engine::AnimatorComponent>(cast.world(), skin, kv::ComponentKind::Animator);
    ASSERT_NE(clips, nullptr);
    ASSERT_TRUE(clips->clips);
    EXPECT_EQ(clips->motion(), kv::Motion::Stride) << "a character starts walking, not posed";
    EXPECT_EQ(countOf<MovementPlayer>(skin), 1);
    EXPECT_EQ(countOf<AnimationEvents>(skin), 1);
    EXPECT_EQ(countOf<collisiondetection>(skin), 1);
    EXPECT_EQ(countOf<tutorial>(skin), 1);
    // Both effects have to exist but start inactive. figureOf skips inactive children, so they add
    // nothing to the mesh counts and sizes measured in the next test.
    for (const char* effect : {"AntiWall FX", "No Obstacle FX"}) {
      const kv::Object fx = skin.childNamed(effect);
      ASSERT_TRUE(fx) << effect;
      EXPECT_FALSE(fx.activeSelf()) << effect << " shows before its power-up";
      EXPECT_TRUE(fx.find<kv::MeshRenderer>()) << effect;
    }
    const kv::Object glow = skin.childNamed("Glow");
    ASSERT_TRUE(glow);
    const auto* light = component<engine::PointLightComponent>(cast.world(), glow, kv::ComponentKind::PointLight);
    ASSERT_NE(light, nullptr);
    EXPECT_GT(light->range, 0) << "the glow must stay a small light, not the level light";
    // The shop tints each entry's picture with the torso's colour.
    EXPECT_TRUE(skin.childNamed("Body").child(0).get<kv::MeshRenderer>());
  }
}

// A figure is measured in the character's own space, with the root's position, rotation and scale
// left out, so the heights below are relative to the root wherever the character stands in the
// scene.
TEST_F(Characters, EveryLookIsAModestFigureThatFitsThePlayCapsule) {
  for (const kv::Object& skin : cast.templates()) {
    SCOPED_TRACE(skin.name());
    const look::Figure f = cast.figure(skin);
    EXPECT_GE(f.meshes.size(), 8u);
    EXPECT_LE(f.meshes.size(), 16u) << "one character is drawn per level: keep it light";
    // bottom starts far above a figure and top at the root's height, so the first corners measured
    // replace them. With no meshes top stays 0 and fails the minimum height.
    float top = 0, bottom = 10, side = 0;
    for (const look::MeshPart& p : f.meshes) {
      const kv::Vec3 h = halfExtent(p.mesh);
      // Bits 0, 1 and 2 of the corner number choose the sign along x, y and z: corner 5 is +x, -y,
      // +z. The corners are those of a box around the mesh, so a round mesh is measured slightly
      // too large.
      for (int corner = 0; corner < 8; ++corner) {
        const kv::Vec3 local{(corner & 1 ? 1 : -1) * h.x * p.scale.x, (corner & 2 ? 1 : -1) * h.y * p.scale.y,
                             (corner & 4 ? 1 : -1) * h.z * p.scale.z};
        // Scaling comes first, along the mesh's own axes, then the rotation and last the shift;
        // another order would misplace the corners of a tilted or stretched part.
        const kv::Vec3 at = p.position + p.rotation.rotate(local);
        top = std::max(top, at.y);
        bottom = std::min(bottom, at.y);
        // The larger of the two sideways distances, not the diagonal: a corner at x 0.6 and z 0.6
        // counts as 0.6.
        side = std::max({side, std::fabs(at.x), std::fabs(at.z)});
      }
    }
    // the capsule: 0.35 m round, 1.6 m tall; hats, horns and the shield may stick out a little
    EXPECT_GE(bottom, -0.05f);
    EXPECT_LE(top, 2.0f);
    EXPECT_GE(top, 1.3f);
    EXPECT_LE(side, 0.75f);
  }
}

// Mesh and material values must match exactly, while the placement may differ by rounding. The
// rotations are compared by the size of their dot product, because a quaternion and its negative
// describe the same turn.
bool samePart(const look::MeshPart& a, const look::MeshPart& b) {
  auto near = [](kv::Vec3 u, kv::Vec3 v) { return kv::length(u - v) < 1e-4f; };
  return a.mesh == b.mesh && a.material.colour == b.material.colour && a.material.emission == b.material.emission &&
         a.material.shininess == b.material.shininess && near(a.position, b.position) && near(a.scale, b.scale) &&
         std::fabs(kv::dot(a.rotation, b.rotation)) > 0.9999f;
}

TEST_F(Characters, TheMenuShowsEverySkinAsPlayDressesIt) {
  const std::vector<kv::Object> skins = cast.templates();
  const std::vector<kv::Object> backdrop = cast.backdrop();
  ASSERT_EQ(skins.size(), 13u);
  // The backdrop may hold more characters than there are skins, but its first 13 must follow the
  // order of the skins.
  ASSERT_GE(backdrop.size(), skins.size());
  for (std::size_t i = 0; i < skins.size(); ++i) {
    SCOPED_TRACE(look::kSkinNames[i]);
    const look::Figure play = cast.figure(skins[i]);
    const look::Figure menu = cast.figure(backdrop[i]);
    // Parts are compared by index, so both figures need the same number of parts in the same
    // order, which follows the order of the child objects.
    ASSERT_EQ(menu.meshes.size(), play.meshes.size());
    for (std::size_t k = 0; k < play.meshes.size(); ++k) EXPECT_TRUE(samePart(menu.meshes[k], play.meshes[k])) << "part " << k;
  }
}

TEST_F(Characters, AnUnknownSkinIsLoggedAndDressedAsTheDefault) {
  const look::Figure standard = cast.figure(cast.templates().at(0));
  // The nearest values on either side of the accepted skins 0 to 12.
  for (int skin : {-1, 13}) {
    // The number goes into the name as well, so each log line is distinct: skin 13 must give 'no
    // skin 13 for Stranger 13'.
    const kv::Object stranger = kv::createObject("Stranger " + std::to_string(skin));
    content::dressCharacter(stranger, skin);
    const look::Figure f = cast.figure(stranger);
    ASSERT_EQ(f.meshes.size(), standard.meshes.size()) << skin;
    for (std::size_t k = 0; k < f.meshes.size(); ++k) EXPECT_TRUE(samePart(f.meshes[k], standard.meshes[k])) << skin;
    EXPECT_TRUE(cast.log().contains("characters: no skin " + std::to_string(skin) + " for Stranger " + std::to_string(skin)))
        << skin;
  }
}

}  // namespace
