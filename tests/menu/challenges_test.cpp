// The three challenge rewards at the edges of their conditions: each pays once, by its key;
// every row that holds shows its check mark; the panel carries the text of the last row that
// paid in this start, not of the last row that holds.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "menu_game.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace {

using menutest::MenuGame;
using menutest::Values;

struct ChallengeCase {
  const char* name;
  Values store;
  std::int32_t coins;     // the wallet after the start
  const char* panelText;  // nullptr: no reward paid, the panel stays closed
  std::array<bool, 3> marks;
  std::array<bool, 3> keys;  // "doneFirstChallenge", "doneSecondChallenge", "doneLastChallenge"
};
void PrintTo(const ChallengeCase& c, std::ostream* os) { *os << c.name; }

class Challenges : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(Challenges, PayOnceAndMarkEveryRowThatHolds) {
  const ChallengeCase& c = GetParam();
  MenuGame game(c.store);
  ASSERT_TRUE(UIManager::instance);
  UIManager& m = game.menu();
  EXPECT_EQ(m.coins, c.coins);
  EXPECT_EQ(m.CoinText.text(), std::to_string(c.coins));
  EXPECT_EQ(m.Conragts.activeSelf(), c.panelText != nullptr);
  EXPECT_EQ(m.sucessFX.isPlaying(), c.panelText != nullptr);
  if (c.panelText) {
    EXPECT_EQ(m.Conragts.find<kv::Text>().text(), c.panelText);
  }
  const char* const keyNames[] = {"doneFirstChallenge", "doneSecondChallenge", "doneLastChallenge"};
  for (std::size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(m.CheckMarks[row].activeSelf(), c.marks[row]) << "check mark " << row;
    EXPECT_EQ(game.prefs().contains(keyNames[row]), c.keys[row]) << keyNames[row];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, Challenges,
    ::testing::Values(
        ChallengeCase{
            "just_short", {{"StarsCollected", 89}, {"highlevel", 19}}, 200, "200 LC", {true, false, false}, {true, false, false}},
        ChallengeCase{"second_alone", {{"highlevel", 20}}, 600, "600 LC", {false, true, false}, {false, true, false}},
        ChallengeCase{"all_at_the_edges",
                      {{"StarsCollected", 90}, {"highlevel", 20}, {"Coin", 5}},
                      1805,
                      "1000 LC",
                      {true, true, true},
                      {true, true, true}},
        // the last row holds but was paid before: the panel shows the second row's text
        ChallengeCase{"last_paid_before",
                      {{"StarsCollected", 95}, {"highlevel", 25}, {"doneLastChallenge", 1}},
                      800,
                      "600 LC",
                      {true, true, true},
                      {true, true, true}},
        // the key, not the condition, keeps a reward from a second payment
        ChallengeCase{"all_paid_before",
                      {{"StarsCollected", 95},
                       {"highlevel", 25},
                       {"Coin", 7},
                       {"doneFirstChallenge", 1},
                       {"doneSecondChallenge", 1},
                       {"doneLastChallenge", 1}},
                      7,
                      nullptr,
                      {true, true, true},
                      {true, true, true}},
        // a key stored without its condition holding shows no mark
        ChallengeCase{"key_without_condition",
                      {{"StarsCollected", 10}, {"doneFirstChallenge", 1}},
                      0,
                      nullptr,
                      {false, false, false},
                      {true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
