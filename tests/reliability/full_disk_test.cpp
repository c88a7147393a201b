// The disk fills and empties while the player buys and while the run's coins are handed to the
// wallet: the game goes on with what it did, the player is told while progress cannot be
// saved and when it is saved again, and the next start shows exactly what was paid for, with
// the coins counted once.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "app/session/game_session.h"
#include "full_disk.h"
#include "temp_folder.h"

namespace {

using testsupport::FullDisk;

// What the save holds under the keys a purchase or a hand-over touches.
using Snapshot = std::vector<std::pair<std::string, std::optional<std::int32_t>>>;
const char* const kKeys[] = {"Coin", "Is1SkinSold", "HasCoins", "CollectedCoins", "StarsCollected"};

Snapshot snapshot(kv::PrefsStore& prefs) {
  Snapshot s;
  for (const char* key : kKeys) s.emplace_back(key, prefs.contains(key) ? std::optional(prefs.loadInt(key)) : std::nullopt);
  return s;
}

std::string show(const Snapshot& s) {
  std::string out;
  for (const auto& [key, value] : s) out += key + "=" + (value ? std::to_string(*value) : "absent") + " ";
  return out;
}

struct Case {
  const char* name;
  const char* script;  // after a start in the menu with 10,000 coins, offline
};

// `disk full` / `disk room` fill and empty the disk between lines; `notice "T"` checks the
// line the window shows.
const Case kCases[] = {
    {"a purchase, the disk empties before the next frames",
     "disk full\n"
     "call UIManager.BuyFirstSkin\n"
     "notice \"cannot be saved\"\n"
     "frame 5\n"
     "disk room\n"
     "frame 90\n"
     "notice \"Progress saved\"\n"},
    {"a purchase, the disk empties only as the game quits",
     "disk full\n"
     "call UIManager.BuyFirstSkin\n"
     "call UIManager.SelectOne\n"
     "disk room\n"},
    {"the hand-over, the disk full at back to menu",
     "call UIManager.PlayLevel 1\n"
     "frame 2\n"
     "set GameManager.Coins 60\n"
     "disk full\n"
     "call GUIevents.BackToMenu\n"
     "frame 3\n"
     "disk room\n"
     "frame 90\n"},
    {"the hand-over, the disk full while the menu takes the coins",
     "call UIManager.PlayLevel 1\n"
     "frame 2\n"
     "set GameManager.Coins 60\n"
     "call GUIevents.BackToMenu\n"
     "disk full\n"
     "frame 3\n"
     "notice \"cannot be saved\"\n"
     "disk room\n"
     "pause\n"},
};

class FullDiskPlay : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { FullDisk::install(); }
  void TearDown() override { FullDisk::setFull(false); }
};

TEST_P(FullDiskPlay, TheNextStartHasWhatThePlayerPaidForAndCoinsOnce) {
  const Case& c = GetParam();
  testsupport::TempFolder folder("karvelo-full-disk");
  session::Options options;
  options.dataDir = folder.path();
  session::GameSession game(options);
  std::ostringstream out, err;
  scenario::Runner runner(game, out, err);
  runner.addCommand("disk", "disk full|room", "text", [](scenario::Args a) {
    FullDisk::setFull(a[0].text == "full");
    return scenario::Verdict::pass();
  });
  runner.addCommand("notice", "notice TEXT", "text", [&game](scenario::Args a) {
    const std::string notice = game.saveNotice();
    if (notice.find(a[0].text) == std::string::npos) return scenario::Verdict::got("\"" + notice + "\"");
    return scenario::Verdict::pass();
  });
  // (a grant reloads the menu)
  ASSERT_EQ(runner.runText("net off\nstart\ncall UIManager.GainBigCoins\nframe 2\nexpect prefs Coin int 10000\n", "set-up"), 0)
      << err.str();
  ASSERT_EQ(runner.runText(c.script, c.name), 0) << err.str();
  ASSERT_EQ(runner.runText("quit\n", "quit"), 0) << err.str();
  const Snapshot believed = snapshot(game.prefs());
  EXPECT_EQ(game.saveNotice().find("cannot"), std::string::npos) << "the disk has room again";

  // A new application run on the same save: the menu starts again and takes what is due.
  ASSERT_EQ(runner.runText("relaunch\nframe 3\n", "restart"), 0) << err.str();
  EXPECT_EQ(show(snapshot(game.prefs())), show(believed));
  EXPECT_TRUE(game.log().contains("saved in")) << "the save that caught up is logged";
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Save, FullDiskPlay, testing::ValuesIn(kCases), caseName);

}  // namespace
