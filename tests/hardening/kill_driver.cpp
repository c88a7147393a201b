// The child of the kill test: plays the game on a save folder the way a player would, through
// the scenario runner, and says on standard output what it is doing, one line at a time:
//   begin OPERATION DELTA   the operation starts; it may add DELTA coins to the store's worth
//   done OPERATION WORTH    it has ended, every store call returned; the store is worth WORTH
//   fail WHY                the game did something the operation does not allow (no kill needed)
// The worth (wallet_value.h) is checked here after every operation too: before a kill can
// tell anything, a whole operation must keep it.
//
//   hardening_kill_driver --data-dir DIR [--seed N] [--operations N] [--levels N]
// --levels N plays on the first N shipped levels only (copied into DIR/levels): a start then
// builds a scene of N levels, not of all of them, and the kills come that much faster.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "app/runner/script.h"
#include "app/session/game_session.h"
#include "content/level_format/level_files.h"
#include "content/scene/scene0.h"
#include "platform/scene.h"
#include "play/GameManager.h"
#include "wallet_value.h"

namespace {

struct Named {
  const char* op;
  std::int64_t coins;
};

// The menu's controls the driver presses. Buying the two late power-ups and their upgrades
// needs panels that open at levels 20 and 30, which no run here reaches.
constexpr Named kGrants[] = {{"GainSmallCoins", 500}, {"GainMidCoins", 5000}, {"GainBigCoins", 10000}};
constexpr const char* kBuySkin[13] = {nullptr,         "BuyFirstSkin", "BuySecondSkin", "BuyThirdSkin", "BuyLastSkin",
                                      "BuyVikingSkin", "BuyfinnSkin",  "BuyLaCasaSkin", "BuyLuffySkin", "BuyPeakySkin",
                                      "BuySmurfSkin",  "BuyKingSkin",  "BuyGenieSkin"};
constexpr const char* kSelectSkin[13] = {"SelectDefault", "SelectOne",    "SelectTwo",   "SelectThree", "SelectFour",
                                         "SelectFive",    "Selectsix",    "Selectseven", "SelectEight", "SelectNine",
                                         "SelectTen",     "SelectEleven", "SelectTwelve"};
constexpr const char* kBuyCharge[3] = {"BuyVisibility", "BuyAntiWall", "BuyAntiObstacle"};
constexpr const char* kUpgrade[3] = {"UpgradeVisiblity", "Upgradeantiwall", "Upgradeantiobstacle"};
// A wallet this full gets no more grants: the worth stays far from the int32 edge.
constexpr std::int64_t kEnoughCoins = 60000;
// Levels played: wins there open at most level 10 and earn at most 27 stars, short of every
// challenge reward (30 stars, level 20), which would add coins at a menu start no operation
// here accounts for.
constexpr int kHighestLevelPlayed = 9;

void say(const std::string& line) {
  const std::string out = line + "\n";
  // straight to the pipe: a line the parent has not received when the kill lands never was
  if (::write(STDOUT_FILENO, out.data(), out.size()) < 0) std::exit(4);
}

session::Options onDisk(const std::string& dataDir) {
  session::Options options;
  options.dataDir = dataDir;
  return options;
}

[[noreturn]] void fail(const std::string& why) {
  say("fail " + why);
  std::exit(3);
}

class Player {
 public:
  Player(const std::string& dataDir, std::uint32_t seed) : game_(onDisk(dataDir)), runner_(game_, sink_, sink_), random_(seed) {
    const content::LevelDirectory levels = content::loadLevelDirectory(content::levelFolder());
    for (const content::LevelParse& parse : levels.levels) {
      int coins = 0;
      if (const auto* level = std::get_if<content::LevelData>(&parse))
        for (const content::LevelEntity& e : level->entities) coins += e.kind == content::EntityKind::Coin;
      coinsOfLevel_.push_back(coins);
    }
    if (coinsOfLevel_.size() < 2) fail("no level besides the tutorial in " + content::levelFolder());
  }

  void start() {
    begin("start", 0);
    run("net off");
    run("dt 0.05");
    run("start");
    run("frame 2");
    done("start");
  }

  void playOneOperation() {
    if (inPlay()) return backToMenu();
    const int pick = pickUpTo(99);
    if (pick < 10) return grant();
    if (pick < 30) return shop("buy-skin", kBuySkin[1 + pickUpTo(11)]);
    if (pick < 38) return shop("select-skin", kSelectSkin[pickUpTo(12)]);
    if (pick < 58) return shop("buy-charge", kBuyCharge[pickUpTo(2)]);
    if (pick < 72) return shop("upgrade", kUpgrade[pickUpTo(2)]);
    if (pick < 76) return shop("save-shop", "SaveCoinsShop");
    if (pick < 80) return relaunch();
    return play();
  }

  void quit() {
    begin("quit", 0);
    run("quit");
    done("quit");
  }

 private:
  // ---- the operations ----

  void grant() {
    const Named& g = kGrants[pickUpTo(2)];
    const bool room = hardening::worthOf(game_.prefs()).wallet < kEnoughCoins;
    begin("grant", room ? g.coins : 0);
    if (room) run(std::string("call UIManager.") + g.op);
    run("frame 2");  // the grant reloads the scene: the menu starts again
    done("grant");
  }

  void shop(const char* what, const char* op) {
    begin(what, 0);
    run(std::string("call UIManager.") + op);
    run("frame 1");
    done(what);
  }

  void relaunch() {
    begin("relaunch", 0);
    run("relaunch");
    run("frame 2");
    done("relaunch");
  }

  // A level from the menu: its coins, its goal and the victory, sometimes a restart on the way,
  // then back to the menu, which hands the run's coins to the wallet.
  void play() {
    const int highest = std::min(kHighestLevelPlayed, static_cast<int>(coinsOfLevel_.size()) - 1);
    const int level = 1 + pickUpTo(highest - 1);
    begin("play", 0);
    run("call UIManager.PlayLevel " + std::to_string(level));
    run("run 1.2");
    takeCoins(level);
    if (pickUpTo(3) == 0) {
      run("call GUIevents.Restart");  // offline: the scene reloads at once, straight into play
      run("frame 2");
      run("run 1.2");
      takeCoins(level);
    }
    if (pickUpTo(1) == 0) {
      run("volume @GameManager.levels/" + std::to_string(level) + "/tag:win#0");
      run("run 4");
    }
    done("play");
    backToMenu();
  }

  // A coin taken is gone from the level at once, so the first one left is always #0.
  void takeCoins(int level) {
    const int count = pickUpTo(coinsOfLevel_[static_cast<std::size_t>(level)]);
    for (int k = 0; k < count; ++k) run("volume @GameManager.levels/" + std::to_string(level) + "/tag:coin#0");
  }

  // Also where a run left by a kill after a restart ends: the scene came back in play mode.
  // Back to menu makes the run's coins the ones waiting for the wallet. A kill inside an
  // earlier back to menu of a restarted run can leave them waiting already, with "Restart"
  // still stored: that run carried them in, and they count once.
  void backToMenu() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) fail("in play without a GameManager");
    begin("back-to-menu", gm->Coins - hardening::worthOf(game_.prefs()).waiting);
    run("call GUIevents.BackToMenu");
    run("frame 3");
    if (inPlay()) fail("back to menu left the game in play");
    done("back-to-menu");
  }

  // ---- telling the parent ----

  void begin(const char* what, std::int64_t delta) {
    before_ = hardening::worthOf(game_.prefs()).total();
    delta_ = delta;
    say(std::string("begin ") + what + " " + std::to_string(delta));
  }

  void done(const char* what) {
    kv::PrefsStore& store = game_.prefs();
    const std::int64_t worth = hardening::worthOf(store).total();
    if (worth != before_ + delta_)
      failWithLog(std::string(what) + " moved the worth from " + std::to_string(before_) + " to " + std::to_string(worth) +
                  " instead of by " + std::to_string(delta_) + ": " + hardening::describeWorthKeys(store));
    for (const std::string& wrong : hardening::inconsistencies(store)) failWithLog(std::string(what) + " left " + wrong);
    say(std::string("done ") + what + " " + std::to_string(worth));
  }

  void run(const std::string& text) {
    scenario::Line line;
    line.number = ++lineNumber_;
    std::string why;
    if (!scenario::tokenize(text, line.words, why)) fail("cannot read \"" + text + "\": " + why);
    const scenario::Verdict verdict = runner_.runLine(line);
    if (!verdict.ok()) failWithLog(scenario::Runner::failureMessage("driver", line, verdict));
    sink_.str({});
  }

  // The game's last log lines say what it was doing.
  [[noreturn]] void failWithLog(const std::string& why) {
    const std::vector<std::string>& log = game_.log().lines();
    std::string tail;
    for (std::size_t i = log.size() > 6 ? log.size() - 6 : 0; i < log.size(); ++i) tail += " | " + log[i];
    fail(why + "; the game's last log lines" + tail);
  }

  bool inPlay() const { return !kv::findRoot("Menu").activeSelf(); }
  int pickUpTo(int highest) { return std::uniform_int_distribution<int>(0, highest)(random_); }

  std::ostringstream sink_;
  session::GameSession game_;
  scenario::Runner runner_;
  std::mt19937 random_;
  std::vector<int> coinsOfLevel_;
  std::int64_t before_ = 0;
  std::int64_t delta_ = 0;
  int lineNumber_ = 0;
};

}  // namespace

// The first `count` level files of the shipped folder, in a folder of the save's own.
void useFirstLevels(const std::string& dataDir, int count) {
  namespace fs = std::filesystem;
  const fs::path shipped = content::levelFolder(), own = fs::path(dataDir) / "levels";
  fs::create_directories(own);
  for (int n = 0; n < count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.txt", n);
    std::error_code ec;
    fs::copy_file(shipped / name, own / name, fs::copy_options::overwrite_existing, ec);
    if (ec) fail("cannot copy level " + (shipped / name).string() + ": " + ec.message());
  }
  content::setLevelFolder(own.string());
}

int main(int argc, char** argv) {
  std::string dataDir;
  std::uint32_t seed = 1;
  int operations = 400;
  int levels = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--data-dir") dataDir = argv[i + 1];
    else if (flag == "--seed") seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    else if (flag == "--operations") operations = std::atoi(argv[i + 1]);
    else if (flag == "--levels") levels = std::atoi(argv[i + 1]);
  }
  if (dataDir.empty()) {
    std::fprintf(stderr, "usage: hardening_kill_driver --data-dir DIR [--seed N] [--operations N] [--levels N]\n");
    return 2;
  }
  if (levels > 0) useFirstLevels(dataDir, levels);
  Player player(dataDir, seed);
  player.start();
  for (int i = 0; i < operations; ++i) player.playOneOperation();
  player.quit();
  return 0;
}
