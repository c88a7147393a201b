// The bot tests' own levels (tests/bot/levels): level 0 a small loop with three coins, level 1
// a blade, moving spikes and a mace. The scene is built from the same folder.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/timed_route.h"
#include "content/level_format/level_files.h"
#include "content/level_format/level_geometry.h"
#include "content/scene/scene0.h"

namespace bottest {

class TestLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = content::levelFolder();
    content::setLevelFolder(KARVELO_BOT_TEST_LEVELS);
    directory_ = content::loadLevelDirectory(KARVELO_BOT_TEST_LEVELS);
    ASSERT_EQ(directory_.levels.size(), 2u);
    for (const content::LevelParse& p : directory_.levels) {
      if (const auto* e = std::get_if<content::ParseError>(&p)) FAIL() << content::describe(*e);
    }
  }
  void TearDown() override { content::setLevelFolder(previous_); }

  const content::LevelData& level(int n) const {
    return std::get<content::LevelData>(directory_.levels[static_cast<std::size_t>(n)]);
  }

  // A walk through the given cells, one cell at walking speed, leaving the first at `from`.
  bot::TimedRoute walk(int n, const std::vector<content::Cell>& cells, double from, float speed = 4.0f) const {
    const content::LevelData& l = level(n);
    std::vector<bot::Stop> stops;
    double t = from;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) t += l.grid.cellSize / speed;
      stops.push_back({cells[i], content::cellCentre(l.grid, cells[i]), i == 0 ? 0 : t, t});
    }
    return bot::TimedRoute(std::move(stops));
  }

 private:
  std::string previous_;
  content::LevelDirectory directory_;
};

}  // namespace bottest
