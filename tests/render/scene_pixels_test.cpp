// The 3D scene by its pixels: the dark level is dark but for the glow of a light, the
// level light lights all of it, pickups glow by themselves, merged static geometry looks
// like the same pieces drawn one by one, and particle bursts flash and fade.
#include <utility>
#include <vector>

#include "gl_fixture.h"

namespace engine::render {
namespace {

// Draws small scenes and judges the frame by brightness and colour at chosen places, which
// screen() finds by projecting world points to pixels. The limits are loose bands, so they tell
// lit from dark without fixing exact shades. Each draw() replaces pixels_, so a test that compares
// two frames has to copy the first. Static geometry belongs to the renderer and is filled by
// clear(), add() and commit(), in that order, before it is drawn or counted.
class ScenePixels : public GlTest {};

constexpr kv::Vec3 kLightAt{2, 1, 1};
// About 9.5 units from kLightAt, the root of 64 + 1 + 25, so the point light should not reach it.
// It has to stay in view, since the tests look up its pixel.
constexpr kv::Vec3 kFarCorner{-6, 0, 6};

TEST_F(ScenePixels, DarkLevelIsDarkExceptAroundThePointLight) {
  draw(darkRoom(), [](Renderer& r) {
    floor(r);
    r.addLight({kLightAt, {1, 0.75f, 0.45f, 1}, 2.5f, 3.5f});
  });
  EXPECT_LT(meanLuminance(), 30) << "the dark level is mostly dark";
  float x = 0, y = 0;
  // The point on the floor straight below the light, not the light itself, which has no shape to
  // see.
  ASSERT_TRUE(screen({kLightAt.x, 0, kLightAt.z}, &x, &y));
  EXPECT_GT(spot(x, y), 90) << "the floor under the light glows";
  const Rgb warm = at(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(warm.r, warm.b + 20) << "the glow takes the light's warm colour";
  ASSERT_TRUE(screen(kFarCorner, &x, &y));
  EXPECT_LT(spot(x, y), 12) << "beyond the light's range the floor stays in the dark";
  EXPECT_EQ(renderer_->stats().lights, 1);
}

TEST_F(ScenePixels, LevelLightLightsTheWholeLevel) {
  FrameSetup lit = darkRoom();
  lit.levelLight.enabled = true;
  draw(lit, [](Renderer& r) { floor(r); });
  EXPECT_GT(meanLuminance(), 70);
  float x = 0, y = 0;
  ASSERT_TRUE(screen(kFarCorner, &x, &y));
  // The same corner has to stay under 12 in the dark level, so the level light alone makes the
  // difference.
  EXPECT_GT(spot(x, y), 60) << "the far corner is lit too";
}

TEST_F(ScenePixels, LightsOutOfViewOrPastEightAreLeftOut) {
  FrameSetup s = darkRoom();
  draw(s, [](Renderer& r) {
    floor(r);
    r.addLight({{0, 1, -40}, {1, 1, 1, 1}, 3, 4});  // far behind the camera
    // Twelve lights in a row from x = -5.5 to 5.5, more than can be kept. The one with i = 6
    // stands at x = 0.5, right above the place checked below.
    for (int i = 0; i < 12; ++i) r.addLight({{-5.5f + static_cast<float>(i), 0.5f, 0}, {1, 1, 1, 1}, 1, 1.5f});
  });
  // The count alone would not tell which lights were kept, hence the look at a pixel as well.
  EXPECT_EQ(renderer_->stats().lights, kMaxPointLights);
  float x = 0, y = 0;
  // The lights nearest the camera are kept: the middle of the row is lit.
  ASSERT_TRUE(screen({0.5f, 0, 0}, &x, &y));
  EXPECT_GT(spot(x, y), 40);
}

TEST_F(ScenePixels, EmissivePickupsGlowInTheDark) {
  const kv::Material gold{{1.0f, 0.78f, 0.28f, 1}, {0.55f, 0.36f, 0.06f, 1}, 0.9f};
  // Differs from gold only in the second colour, so any difference in brightness between the coins
  // comes from that.
  const kv::Material plain{{1.0f, 0.78f, 0.28f, 1}, {0, 0, 0, 1}, 0.9f};
  draw(darkRoom(), [&](Renderer& r) {
    floor(r);
    r.submit(kv::Mesh::Coin, {-2, 0.6f, 0}, {}, {1, 1, 1}, gold);
    r.submit(kv::Mesh::Coin, {2, 0.6f, 0}, {}, {1, 1, 1}, plain);
  });
  float x = 0, y = 0;
  ASSERT_TRUE(screen({-2, 0.6f, 0}, &x, &y));
  const float glowing = spot(x, y);
  const Rgb c = at(static_cast<int>(x), static_cast<int>(y));
  ASSERT_TRUE(screen({2, 0.6f, 0}, &x, &y));
  const float unlit = spot(x, y);
  EXPECT_GT(glowing, 60);
  EXPECT_GT(c.r, c.b + 40) << "gold, not white";
  EXPECT_LT(unlit, 12) << "without its own light a coin is as dark as the rest";
}

TEST_F(ScenePixels, MergedStaticGeometryLooksLikeThePiecesDrawnOneByOne) {
  FrameSetup s = darkRoom();
  s.levelLight.enabled = true;
  const kv::Material wall{{0.5f, 0.45f, 0.6f, 1}, {0, 0, 0, 1}, 0.2f};
  // Takes the drawing call as a parameter, so the very same list of pieces goes through submit()
  // and through add().
  auto pieces = [&](const std::function<void(kv::Mesh, const Mat4&)>& put) {
    put(kv::Mesh::Box, Mat4::pose({0, -0.1f, 0}, {}, {30, 0.2f, 30}));
    put(kv::Mesh::Box, Mat4::pose({-2, 0.6f, 1}, kv::Quat::angleAxis(30, kv::kUp), {1, 1.2f, 3}));
    // The cylinder mesh reaches from -1 to 1 in height, so scaled by 0.6 and set at 0.6 it stands
    // on the floor and ends at 1.2.
    put(kv::Mesh::Cylinder, Mat4::pose({2, 0.6f, 0}, {}, {0.8f, 0.6f, 0.8f}));
    // A tile with a wall on it and a wall beside that: the faces between them are merged away.
    put(kv::Mesh::Box, Mat4::pose({0.5f, 0.1f, -2.5f}, {}, {1, 0.2f, 1}));
    // Reaches from 0.2 to 1.4, so its bottom lies exactly on the tile's top; the next box touches
    // its side at x = 1.
    put(kv::Mesh::Box, Mat4::pose({0.5f, 0.8f, -2.5f}, {}, {1, 1.2f, 1}));
    put(kv::Mesh::Box, Mat4::pose({1.5f, 0.8f, -2.5f}, {}, {1, 1.2f, 1}));
  };
  draw(s, [&](Renderer& r) { pieces([&](kv::Mesh m, const Mat4& p) { r.submit(m, p, wall); }); });
  const std::vector<std::uint8_t> instanced = pixels_;
  StaticGeometry& g = renderer_->staticGeometry();
  g.clear();
  pieces([&](kv::Mesh m, const Mat4& p) { g.add(m, p, wall); });
  g.commit();
  // Nothing is submitted here, so the pieces in the picture can only come from the static
  // geometry.
  draw(s, [](Renderer&) {});
  ASSERT_EQ(instanced.size(), pixels_.size());
  int differing = 0;
  for (size_t i = 0; i < pixels_.size(); ++i) {
    // Small shading differences of up to 6 levels are let through; the limit below then allows
    // fewer than one colour value in 200 to differ by more.
    if (std::abs(static_cast<int>(instanced[i]) - static_cast<int>(pixels_[i])) > 6) ++differing;
  }
  EXPECT_LT(differing, static_cast<int>(pixels_.size() / 200)) << "static and instanced drawing disagree";
  // Two black frames would agree perfectly, so the picture has to be bright as well.
  EXPECT_GT(meanLuminance(), 40) << "the static pieces were drawn";
}

struct MergeCase {
  const char* what;
  std::vector<std::pair<Mat4, float>> boxes;  // pose, alpha
  bool viewedFromAbove;
  int triangles;
};

TEST_F(ScenePixels, MergingLeavesOutOnlyFacesNoOneCanSee) {
  const Mat4 tile = Mat4::pose({0, -0.1f, 0}, {}, {1, 0.2f, 1});
  const Mat4 wall = Mat4::pose({0, 0.5f, 0}, {}, {1, 1, 1});
  const Mat4 nextWall = Mat4::pose({1, 0.5f, 0}, {}, {1, 1, 1});
  const Mat4 bigFloor = Mat4::pose({0, -0.1f, 0}, {}, {3, 0.2f, 3});
  const Mat4 turned = Mat4::pose({0, 0.5f, 0}, kv::Quat::angleAxis(45, kv::kUp), {1, 1, 1});
  // A box has six faces of two triangles, 12 in all. Tile and wall make 24; seen from above both
  // bottoms go, leaving 20, and the tile's covered top goes too, leaving 18. Two walls side by
  // side lose their bottoms and the two touching faces: 24 - 4 - 4 = 16. The larger floor is only
  // partly covered, so it keeps its top and the count stays at 20.
  const MergeCase cases[] = {
      {"a lone box seen from any side", {{tile, 1}}, false, 12},
      {"a lone box seen from above loses its bottom", {{tile, 1}}, true, 10},
      {"a wall hides the top of its tile", {{tile, 1}, {wall, 1}}, true, 18},
      {"walls side by side hide the faces between them", {{wall, 1}, {nextWall, 1}}, true, 16},
      {"a larger floor keeps its top under a wall", {{bigFloor, 1}, {wall, 1}}, true, 20},
      {"a turned box hides nothing", {{tile, 1}, {turned, 1}}, true, 20},
      {"a see-through wall hides nothing", {{tile, 1}, {wall, 0.5f}}, true, 20},
  };
  StaticGeometry& g = renderer_->staticGeometry();
  for (const MergeCase& c : cases) {
    // Boxes left from the case before would be counted again.
    g.clear();
    for (const auto& [pose, alpha] : c.boxes) g.add(kv::Mesh::Box, pose, {{0.5f, 0.5f, 0.5f, alpha}, {0, 0, 0, 1}, 0.1f});
    g.commit(c.viewedFromAbove);
    EXPECT_EQ(g.triangleCount(), c.triangles) << c.what;
  }
}

TEST_F(ScenePixels, ParticleBurstFlashesAndFades) {
  const kv::Vec3 at{0, 1, 0};
  renderer_->particles().burst({at, {1, 0.8f, 0.3f, 1}, 64, 1.0f, 0.5f, 0.25f});
  renderer_->particles().update(0.05f);
  draw(darkRoom(), [](Renderer& r) { floor(r, {0.2f, 0.2f, 0.2f, 1}); });
  float x = 0, y = 0;
  ASSERT_TRUE(screen(at, &x, &y));
  EXPECT_GT(spot(x, y, 4), 40) << "sparks around the burst";
  EXPECT_EQ(renderer_->stats().particles, 64);
  renderer_->particles().update(1.0f);
  draw(darkRoom(), [](Renderer& r) { floor(r, {0.2f, 0.2f, 0.2f, 1}); });
  // The place is not looked up again: both frames use the same dark room setup, so the burst's
  // pixel has not moved.
  EXPECT_LT(spot(x, y, 4), 8) << "gone after their lifetime";
}

TEST_F(ScenePixels, SeeThroughMaterialsShowWhatIsBehind) {
  FrameSetup s = darkRoom();
  s.levelLight.enabled = true;
  draw(s, [](Renderer& r) {
    floor(r, {0.9f, 0.9f, 0.9f, 1});
    // The box is dark and its alpha is 0.3, so an opaque one would leave this place much darker
    // than the pale floor behind it.
    r.submit(kv::Mesh::Box, {0, 1, 0}, {}, {2, 2, 2}, {{0.05f, 0.05f, 0.4f, 0.3f}, {0, 0, 0, 1}, 0.1f});
  });
  float x = 0, y = 0;
  ASSERT_TRUE(screen({0, 1, 0}, &x, &y));
  EXPECT_GT(luminance(static_cast<int>(x), static_cast<int>(y)), 60) << "the bright floor shows through";
}

}  // namespace
}  // namespace engine::render
