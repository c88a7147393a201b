// The UI layer by its pixels: reference coordinates scale to the window with y up,
// button looks differ, text draws inside its box and only there, fill amounts cut
// pictures, clipping cuts drawing, and unknown pictures are refused and logged.
#include "gl_fixture.h"

namespace engine::render {
namespace {

class UiPixels : public GlTest {
 protected:
  void drawUi(const std::function<void(UiLayer&)>& ui) {
    draw(darkRoom(), [&](Renderer& r) { ui(r.ui()); });
  }
  // Pixel position of a reference point (y up from the bottom).
  int px(float refX) const { return static_cast<int>(refX * static_cast<float>(height_) / kReferenceHeight); }
  int py(float refY) const { return height_ - 1 - static_cast<int>(refY * static_cast<float>(height_) / kReferenceHeight); }
};

TEST_F(UiPixels, ReferenceCanvasScalesByHeightWithYUp) {
  drawUi([](UiLayer& ui) {
    EXPECT_FLOAT_EQ(ui.referenceWidth(), 1920);
    ui.rect({0, 0, 960, 540}, {1, 1, 1, 1});
  });
  EXPECT_GT(luminance(width_ / 4, height_ * 3 / 4), 240) << "bottom-left quarter is covered";
  EXPECT_LT(luminance(width_ * 3 / 4, height_ / 4), 10) << "top-right quarter is not";
  EXPECT_LT(luminance(width_ / 4, height_ / 4), 10) << "top-left quarter is not";
}

TEST_F(UiPixels, ButtonLooksDiffer) {
  const kv::Colour green{0.25f, 0.72f, 0.36f, 1};
  const ButtonLook looks[] = {ButtonLook::Normal, ButtonLook::Pressed, ButtonLook::Disabled};
  drawUi([&](UiLayer& ui) {
    for (int i = 0; i < 3; ++i) ui.button({120.0f + 600.0f * static_cast<float>(i), 400, 480, 240}, green, looks[i]);
  });
  const Rgb normal = at(px(360), py(520));
  const Rgb pressed = at(px(960), py(520));
  const Rgb disabled = at(px(1560), py(520));
  EXPECT_GT(normal.g, normal.r + 60) << "the enabled button shows its colour";
  EXPECT_LT(disabled.g - disabled.r, 20) << "the disabled one is greyed";
  EXPECT_GT(std::abs(normal.g - pressed.g), 15) << "pressing darkens the face";
}

TEST_F(UiPixels, TextDrawsInsideItsBoxOnly) {
  const UiRect box{600, 400, 720, 200};
  drawUi([&](UiLayer& ui) {
    TextStyle t;
    t.size = 120;
    t.bold = true;
    ui.text(box, "COINS", t);
  });
  int inside = 0, outside = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (luminance(x, y) < 100) continue;
      const bool in =
          x >= px(box.x) - 1 && x <= px(box.x + box.width) + 1 && y >= py(box.y + box.height) - 1 && y <= py(box.y) + 1;
      (in ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 150) << "the letters are drawn";
  EXPECT_EQ(outside, 0);
}

// A start in two halves (the browser's) draws its first frames before the atlases have their
// mip levels: the text must show then too, and once they are added the frame is the one a
// renderer made by create() draws. This window shows the UI at a sixth of its size.
TEST_F(UiPixels, TextShowsBeforeTheMipLevelsAndAsCreateDrawsItAfter) {
  const UiRect box{600, 400, 720, 200};
  const auto drawWith = [&](Renderer& r) {
    r.beginFrame(darkRoom());
    TextStyle t;
    t.size = 120;
    t.bold = true;
    r.ui().text(box, "COINS", t);
    r.flush();
    std::vector<std::uint8_t> pixels;
    r.readPixels(pixels, &width_, &height_);
    window_->present();
    return pixels;
  };
  const auto lit = [&](const std::vector<std::uint8_t>& pixels) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) n += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3 >= 100;
    return n;
  };
  const std::vector<std::uint8_t> created = drawWith(*renderer_);
  std::unique_ptr<Renderer> started = Renderer::start(*window_);
  ASSERT_TRUE(started && started->settle());
  const std::vector<std::uint8_t> before = drawWith(*started);
  EXPECT_GT(lit(before), 150) << "the letters are drawn before the mip levels";
  EXPECT_NE(before, created) << "at this size the mip levels show: without them the frame differs";
  started->finishStart();
  EXPECT_EQ(drawWith(*started), created);
  started.reset();
}

TEST_F(UiPixels, FillAmountCutsThePicture) {
  drawUi([](UiLayer& ui) {
    ui.image({100, 300, 480, 480}, "circle", kv::Colour::white(), 0.25f, FillMethod::Radial);
    ui.image({800, 300, 480, 480}, "square", kv::Colour::white(), 0.5f, FillMethod::Horizontal);
    ui.image({1400, 300, 480, 480}, "square", kv::Colour::white(), 0.0f, FillMethod::Horizontal);
  });
  // A quarter of the clock from 12 o'clock: the top-right quadrant only.
  EXPECT_GT(luminance(px(100 + 360), py(300 + 360)), 200);
  EXPECT_LT(luminance(px(100 + 120), py(300 + 360)), 10);
  EXPECT_LT(luminance(px(100 + 360), py(300 + 120)), 10);
  // Half from the left.
  EXPECT_GT(luminance(px(800 + 120), py(540)), 200);
  EXPECT_LT(luminance(px(800 + 360), py(540)), 10);
  // Empty.
  EXPECT_LT(luminance(px(1400 + 240), py(540)), 10);
}

TEST_F(UiPixels, ClipCutsLaterDrawing) {
  drawUi([](UiLayer& ui) {
    ui.setClip({0, 0, 960, 1080});
    ui.rect({0, 0, 1920, 1080}, {1, 1, 1, 1});
    ui.clearClip();
  });
  EXPECT_GT(luminance(width_ / 4, height_ / 2), 240);
  EXPECT_LT(luminance(width_ * 3 / 4, height_ / 2), 10);
}

TEST_F(UiPixels, UnknownPictureIsRefusedAndLoggedOnce) {
  drawUi([](UiLayer& ui) {
    EXPECT_TRUE(ui.hasPicture("coin"));
    EXPECT_FALSE(ui.image({0, 0, 1920, 1080}, "dragon"));
    EXPECT_FALSE(ui.image({0, 0, 1920, 1080}, "dragon"));
  });
  EXPECT_LT(meanLuminance(), 10);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("dragon"), std::string::npos);
}

TEST_F(UiPixels, EveryBuiltInPictureHasSomethingInIt) {
  for (std::string_view name : pictureNames()) {
    drawUi([&](UiLayer& ui) { ui.image({0, 0, 1080, 1080}, name); });
    EXPECT_GT(meanLuminance(), 3) << name;
  }
}

}  // namespace
}  // namespace engine::render
