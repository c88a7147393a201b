// The bot times its walk by the level check's model of the moving hazards, on a clock that
// starts when the level is entered. In the real game, entered from the menu or by Continue,
// every hazard must be where that model puts it at the bot's level time, to within a frame
// of its motion; the check's timing slack (0.1 s) is for the player, not for a wrong clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/game_probe.h"
#include "app/bot/level_run.h"
#include "app/levelcheck/hazard_motion.h"
#include "test_levels.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kCell = 3.0f;

// The farthest each hazard was from the model, over the frames the bot walked level 1.
struct Misfit {
  int frames = 0;
  double bladeDegrees = 0;  // arm A against the model's arm direction
  double spikeUnits = 0;    // height of the spike bed
  double maceUnits = 0;     // the mace along its row
};

kv::Vec3 flatUnit(kv::Vec3 v) { return kv::normalized(kv::Vec3{v.x, 0, v.z}); }

void sample(const bot::LevelFrame& frame, Misfit& misfit) {
  if (frame.level != 1) return;
  const kv::Object container = bot::objectField(bot::liveInstance("GameManager"), "levels").child(1);
  const kv::Object blade = container.childNamed("L01-rb-1");
  const kv::Object spikes = container.childNamed("L01-spiky-1");
  const kv::Object mace = container.childNamed("L01-Bakara-1");
  ASSERT_TRUE(blade && spikes && mace) << "the test level's hazards are missing";
  const auto t = static_cast<float>(frame.levelTime);

  const float speed = static_cast<float>(bot::classNumber("rotateBlade", "speed"));
  const kv::Vec3 arm = flatUnit(blade.childNamed("Arm A").position() - blade.position());
  const kv::Vec3 model = levelcheck::bladeDirection(t, speed);
  const double degrees = std::acos(std::clamp(kv::dot(arm, model), -1.0f, 1.0f)) * 57.29578;
  misfit.bladeDegrees = std::max(misfit.bladeDegrees, degrees);

  const float sunk = container.position().y - spikes.position().y;
  misfit.spikeUnits = std::max(misfit.spikeUnits, static_cast<double>(std::fabs(sunk - levelcheck::spikeSink(t))));

  const float along = mace.childNamed("Mace").position().x - mace.position().x;
  misfit.maceUnits = std::max(misfit.maceUnits, static_cast<double>(std::fabs(along - levelcheck::maceOffset(t, kCell))));
  ++misfit.frames;
}

class HazardClock : public bottest::TestLevels {
 protected:
  // Plays the levels, level 1 last, and checks the hazards of level 1 against the model.
  void expectTheModelHolds(const std::vector<const content::LevelData*>& levels, bot::Entry entry) {
    Misfit misfit;
    bot::RunSettings settings;
    settings.dt = kDt;
    settings.afterFrame = [&misfit](const bot::LevelFrame& f) { sample(f, misfit); };
    const std::vector<bot::LevelResult> results = bot::playLevels(levels, settings);
    ASSERT_EQ(results.size(), levels.size());
    const bot::LevelResult& r = results.back();
    ASSERT_EQ(r.level, 1);
    EXPECT_EQ(r.entry, entry);
    // a level of blades, spikes and a mace won with every coin
    EXPECT_TRUE(r.threeStarsInTime()) << bot::outcomeName(r.outcome) << ", " << r.stars << " stars: " << r.detail;
    ASSERT_GT(misfit.frames, 600);
    // Within a frame and a half of each hazard's fastest motion (50 deg/s, pi/2 units/s,
    // 2 pi * 3 / 4 units/s): a spike's tween starts a frame after the objects begin, so the
    // spikes run one frame behind the clock; two frames off, or a turn the wrong way, fail.
    EXPECT_LE(misfit.bladeDegrees, 50 * kDt * 1.5) << "the blade turns off the model";
    EXPECT_LE(misfit.spikeUnits, 1.5708 * kDt * 1.5) << "the spikes sink off the model";
    EXPECT_LE(misfit.maceUnits, 4.7124 * kDt * 1.5) << "the mace swings off the model";
  }
};

TEST_F(HazardClock, ALevelEnteredFromTheMenu) { expectTheModelHolds({&level(1)}, bot::Entry::FromMenu); }

TEST_F(HazardClock, ALevelEnteredByContinue) { expectTheModelHolds({&level(0), &level(1)}, bot::Entry::Continued); }

}  // namespace
