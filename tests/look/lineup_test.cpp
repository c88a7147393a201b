// The characters photographed with the game's renderer: no two skins look alike from the
// menu's front view or from the play camera, each stands whole inside its picture, and in
// the dark each shows in its own glow instead of as a black cut-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cast.h"
#include "studio.h"

namespace {

constexpr int kWidth = 160, kHeight = 200;
constexpr int kSilhouetteStep = 14;  // a pixel belongs to the figure when it differs this much from the empty set

struct Rgb {
  int r, g, b;
};

Rgb at(const look::Image& image, int x, int y) {
  const std::uint8_t* p =
      &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

int difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Which pixels of `shot` the figure took from the empty set.
std::vector<bool> silhouette(const look::Image& shot, const look::Image& empty) {
  std::vector<bool> mask(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      mask[static_cast<std::size_t>(y * shot.width + x)] = difference(at(shot, x, y), at(empty, x, y)) > kSilhouetteStep;
  return mask;
}

// Each skin from each view, and beside each shot the same set with only the skin's glow in
// it, so that what differs is the figure alone.
struct Shots {
  std::vector<look::Image> with, without;
};

struct Views {
  Shots front, play, dark;
  std::vector<std::string> names;
  std::string why;
};

class Lineup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    views_ = std::make_unique<Views>();
    look::Cast cast;
    auto studio = look::Studio::open(kWidth, kHeight, &views_->why);
    if (!studio) return;
    const std::vector<kv::Object> skins = cast.templates();
    for (std::size_t i = 0; i < skins.size(); ++i) {
      const look::Figure f = cast.figure(skins[i]);
      look::Figure glowOnly;
      glowOnly.lights = f.lights;
      views_->names.push_back(i < look::kSkinNames.size() ? look::kSkinNames[i] : skins[i].name());
      for (auto [shots, view] : {std::pair{&views_->front, look::View::Front}, std::pair{&views_->play, look::View::Play},
                                 std::pair{&views_->dark, look::View::Dark}}) {
        shots->with.push_back(studio->shoot(f, view));
        shots->without.push_back(studio->shoot(glowOnly, view));
      }
    }
  }
  static void TearDownTestSuite() { views_.reset(); }
  void SetUp() override {
    ASSERT_TRUE(views_->why.empty()) << views_->why;
    ASSERT_EQ(views_->play.with.size(), 13u);
  }

  static inline std::unique_ptr<Views> views_;
};

// Mean colour difference of skins i and k over the pixels either figure covers.
float apart(const Shots& shots, std::size_t i, std::size_t k) {
  const look::Image& a = shots.with[i];
  const look::Image& b = shots.with[k];
  const std::vector<bool> ma = silhouette(a, shots.without[i]), mb = silhouette(b, shots.without[k]);
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const auto i = static_cast<std::size_t>(y * a.width + x);
      if (!ma[i] && !mb[i]) continue;
      sum += difference(at(a, x, y), at(b, x, y)) / 3.0;
      ++n;
    }
  return n ? static_cast<float>(sum / n) : 0;
}

TEST_F(Lineup, NoTwoSkinsLookAlikeFromTheMenuOrThePlayCamera) {
  for (const auto& [name, shots] : {std::pair{"front", &views_->front}, std::pair{"play", &views_->play}}) {
    for (std::size_t i = 0; i < shots->with.size(); ++i)
      for (std::size_t k = i + 1; k < shots->with.size(); ++k)
        EXPECT_GT(apart(*shots, i, k), 35.0f)
            << views_->names[i] << " and " << views_->names[k] << " look alike from the " << name << " view";
  }
}

TEST_F(Lineup, EveryCharacterStandsWholeInsideItsPicture) {
  for (std::size_t i = 0; i < views_->names.size(); ++i) {
    for (const Shots* shots : {&views_->front, &views_->play}) {
      const std::vector<bool> mask = silhouette(shots->with[i], shots->without[i]);
      int covered = 0, onEdge = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          if (!mask[static_cast<std::size_t>(y * kWidth + x)]) continue;
          ++covered;
          if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) ++onEdge;
        }
      EXPECT_GT(covered, kWidth * kHeight / 12) << views_->names[i] << " is too small to see";
      EXPECT_EQ(onEdge, 0) << views_->names[i] << " is cut by the picture's edge";
    }
  }
}

// With the glow inside the body, as it once was, most of every figure stayed black: the
// light reached the floor around it and none of the surfaces the camera sees.
TEST_F(Lineup, InTheDarkEveryCharacterShowsInItsOwnGlow) {
  constexpr int kVisible = 40;  // a pixel whose brightest channel reaches this stands out of the dark
  for (std::size_t i = 0; i < views_->names.size(); ++i) {
    const std::vector<bool> figure = silhouette(views_->play.with[i], views_->play.without[i]);
    int covered = 0, visible = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (!figure[static_cast<std::size_t>(y * kWidth + x)]) continue;
        ++covered;
        const Rgb c = at(views_->dark.with[i], x, y);
        if (std::max({c.r, c.g, c.b}) >= kVisible) ++visible;
      }
    ASSERT_GT(covered, 0) << views_->names[i];
    EXPECT_GE(static_cast<float>(visible) / static_cast<float>(covered), 0.45f)
        << views_->names[i] << " shows as a dark cut-out in its own glow";
  }
}

}  // namespace
