// The post pass and read-back: motion blur leaves a trail that a plain frame does not,
// and screenshots are written as PNGs of the window's size or refused with a log line.
#include <cstdio>
#include <fstream>

#include "gl_fixture.h"

namespace engine::render {
namespace {

class PostPixels : public GlTest {
 protected:
  // A glowing block that jumps from the left to the right between frames.
  float trailAfterJump(float blur) {
    const kv::Material glowing{{1, 1, 1, 1}, {1, 1, 1, 1}, 0};
    FrameSetup s = darkRoom();
    s.motionBlur = blur;
    for (int i = 0; i < 4; ++i) {
      draw(s, [&](Renderer& r) { r.submit(kv::Mesh::Box, {-3, 0.5f, 0}, {}, {1.5f, 1.5f, 1.5f}, glowing); });
    }
    float x = 0, y = 0;
    EXPECT_TRUE(screen({-3, 0.5f, 0}, &x, &y));
    EXPECT_GT(spot(x, y), 150);
    draw(s, [&](Renderer& r) { r.submit(kv::Mesh::Box, {3, 0.5f, 0}, {}, {1.5f, 1.5f, 1.5f}, glowing); });
    return spot(x, y);
  }
};

TEST_F(PostPixels, MotionBlurLeavesATrail) {
  EXPECT_LT(trailAfterJump(0), 8) << "without blur the old place is dark at once";
  EXPECT_GT(trailAfterJump(0.8f), 80) << "with blur the old place still shows the block";
}

TEST_F(PostPixels, BlurStartsFromTheCurrentFrameNotAStaleOne) {
  trailAfterJump(0.8f);
  // Off for a while, with the block elsewhere; turning blur on again must not bring back
  // the picture from before.
  FrameSetup plain = darkRoom();
  draw(plain, [](Renderer&) {});
  FrameSetup blurred = darkRoom();
  blurred.motionBlur = 0.9f;
  draw(blurred, [](Renderer&) {});
  EXPECT_LT(meanLuminance(), 5);
}

// Phones get a multisampled scene: resolved, blurred and shown like the plain one.
TEST_F(PostPixels, MultisampledSceneMatchesThePlainOne) {
  FrameSetup s = darkRoom();
  s.levelLight.enabled = true;
  const kv::Material wall{{0.6f, 0.5f, 0.4f, 1}, {0, 0, 0, 1}, 0.3f};
  auto scene = [&](Renderer& r) {
    floor(r);
    r.submit(kv::Mesh::Box, {0, 0.6f, 0}, kv::Quat::angleAxis(30, kv::kUp), {2, 1.2f, 1}, wall);
  };
  draw(s, scene);
  const std::vector<std::uint8_t> plain = pixels_;
  RendererOptions o;
  o.samples = 4;
  auto multisampled = Renderer::create(*window_, o);
  ASSERT_TRUE(multisampled);
  for (float blur : {0.0f, 0.6f}) {
    s.motionBlur = blur;
    multisampled->beginFrame(s);
    scene(*multisampled);
    multisampled->flush();
    multisampled->readPixels(pixels_, &width_, &height_);
    ASSERT_EQ(pixels_.size(), plain.size());
    long difference = 0;
    for (size_t i = 0; i < plain.size(); ++i) difference += std::abs(plain[i] - pixels_[i]);
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(plain.size()), 2.0) << "blur " << blur;
    EXPECT_GT(meanLuminance(), 60) << "blur " << blur;
  }
  EXPECT_GT(multisampled->samples(), 1);
}

TEST_F(PostPixels, ScreenshotIsAPngOfTheWindow) {
  FrameSetup s = darkRoom();
  s.levelLight.enabled = true;
  draw(s, [](Renderer& r) { floor(r); });
  const std::string path = ::testing::TempDir() + "render_shot.png";
  ASSERT_TRUE(renderer_->saveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  const auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), width_);
  EXPECT_EQ(be32(20), height_);
  std::remove(path.c_str());
}

TEST_F(PostPixels, ScreenshotToAnUnwritablePlaceFailsWithALogLine) {
  draw(darkRoom(), [](Renderer&) {});
  EXPECT_FALSE(renderer_->saveScreenshot("/nonexistent-folder/shot.png"));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("/nonexistent-folder/shot.png"), std::string::npos);
}

}  // namespace
}  // namespace engine::render
