// Saves the game did not write: every key of the catalogue holding a value of another type,
// values out of any range the game produces, and store files that are cut short, zeroed or
// garbage. Each case writes the save, then plays on it through the scenario runner: the menu
// for a few frames, a level entered from it (or straight from the save, when the save says to
// go back into play), a few seconds of walking, the goal, back to the menu, and a second start.
// Under ASan and UBSan a crash or undefined behaviour fails the case; where the game's rules
// say what a value means, the case's own lines check it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/runner/runner.h"
#include "app/session/game_session.h"
#include "content/scene/scene0.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "flow/Keys.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const std::string kTenMegabytes(10 * 1024 * 1024, '7');

using Value = std::variant<std::int32_t, float, std::string>;
struct Entry {
  std::string key;
  Value value;
};

struct SaveCase {
  std::string name;
  std::vector<Entry> entries;                 // stored through the game's own store
  std::function<void(const fs::path&)> file;  // or: the file's bytes written directly
  int level = 1;                              // the level button pressed; -1: the save starts play
  bool goal = true;                           // the level has a goal to reach
  std::vector<std::string> inMenu;            // after the first frames of the menu
  std::vector<std::string> inPlay;            // after a few seconds of play
  std::vector<std::string> afterwards;        // back in the menu
  bool readable = true;                       // the store can read the file: nothing goes aside

  SaveCase menu(std::vector<std::string> lines) && {
    inMenu = std::move(lines);
    return std::move(*this);
  }
  SaveCase play(std::vector<std::string> lines) && {
    inPlay = std::move(lines);
    return std::move(*this);
  }
  SaveCase after(std::vector<std::string> lines) && {
    afterwards = std::move(lines);
    return std::move(*this);
  }
  // The save sends the start straight into play (or not), on a level without a goal to reach.
  SaveCase startsInPlay() && {
    level = -1;
    goal = false;
    return std::move(*this);
  }
};

SaveCase save(std::string name, std::vector<Entry> entries) {
  SaveCase c;
  c.name = std::move(name);
  c.entries = std::move(entries);
  return c;
}

SaveCase brokenFile(std::string name, std::function<void(const fs::path&)> file) {
  SaveCase c;
  c.name = std::move(name);
  c.file = std::move(file);
  c.readable = false;
  return c;
}

// gtest names a failing case by this, not by the bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

std::string printable(const std::string& name) {
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// ---- the cases ----

// Every key, by the type the catalogue gives it.
const std::vector<std::string> kIntKeys = [] {
  std::vector<std::string> k{"levelSelector",
                             "highlevel",
                             "Coin",
                             "CollectedCoins",
                             "HasCoins",
                             "totalcoins",
                             "StarsCollected",
                             "HasStars",
                             "visibilityTimes",
                             "EagleVisionTimes",
                             "SlowDownTimes",
                             "AntiWallTimes",
                             "AntiObstaclesTimes",
                             "visibilityDuration",
                             "EagleVisionDuration",
                             "SlowDownDuration",
                             "antiWallDuration",
                             "AntiObstaclesDuration",
                             "visibilityUpgradeCoins",
                             "EagleVisionUpgradeCoins",
                             "slowDownUpgradeCoins",
                             "antiwallupgradeCoins",
                             "antiobstacleUpgradeCoins",
                             "UpgradeVisibilityTimes",
                             "UpgradeEagleVisionTimes",
                             "UpgradeSlowDownTimes",
                             "UpgradeAntiWallTimes",
                             "UpgradeAntiObstacleTimes",
                             "isEquipped",
                             "doneFirstChallenge",
                             "doneSecondChallenge",
                             "doneLastChallenge",
                             "AdsRemoved"};
  for (int n = 1; n <= 12; ++n) k.push_back(keys::skinSold(n));
  return k;
}();
const std::vector<std::string> kFloatKeys{"music", "SFX"};
const std::vector<std::string> kTextKeys{"LastTimeClicked", "LastTimeMoreClicked"};
const std::vector<std::string> kFlagKeys{"Restart", "MenuReturn", "SkipMenu", "LoadScene", "DestroyCoin"};

Value i(std::int32_t v) { return v; }
Value f(float v) { return v; }
Value t(std::string v) { return v; }

// A key of another type reads as absent: 0, 0.0 or empty text. A flag is there whatever its
// type; "Restart" then sends the start straight into play.
std::vector<SaveCase> wrongTypeCases() {
  std::vector<SaveCase> out;
  for (const std::string& k : kIntKeys) {
    out.push_back(save(k + " as float", {{k, f(3.5f)}}));
    out.push_back(save(k + " as text", {{k, t("12")}}));
  }
  for (const std::string& k : kFloatKeys) {
    out.push_back(save(k + " as int", {{k, i(-20)}}).menu({"expect value @UIManager." + k + "Slider 0"}));
    out.push_back(save(k + " as text", {{k, t("-20")}}).menu({"expect value @UIManager." + k + "Slider 0"}));
  }
  for (const std::string& k : kTextKeys) {
    out.push_back(save(k + " as int", {{k, i(5)}}));
    out.push_back(save(k + " as float", {{k, f(2.0f)}}));
  }
  for (const std::string& k : kFlagKeys) {
    SaveCase asText = save(k + " as text", {{k, t("yes")}}), asFloat = save(k + " as float", {{k, f(1.5f)}});
    if (k == "Restart") {
      asText = std::move(asText).startsInPlay();
      asFloat = std::move(asFloat).startsInPlay();
    }
    if (k == "LoadScene") {
      // An interstitial was standing before a reload when the game ended: the first ad load
      // that fails (offline, soon after the start) performs that reload and clears the flag.
      const std::vector<std::string> reload{"run 6", "expect prefs LoadScene absent", "expect scene-loads 2"};
      asText = std::move(asText).menu(reload);
      asFloat = std::move(asFloat).menu(reload);
    }
    out.push_back(std::move(asText));
    out.push_back(std::move(asFloat));
  }
  // the rules that name what a value of another type comes to
  out.push_back(save("Coin as text reads as an empty wallet", {{"Coin", t("500")}})
                    .menu({"expect field UIManager.coins 0", "expect prefs Coin int 0"}));
  out.push_back(save("isEquipped as float equips the default skin", {{"isEquipped", f(3.0f)}, {"Is3SkinSold", i(3)}})
                    .menu({"expect field UIManager.SelectIndex 0", "expect active @UIManager.bgCharacters[0] true"})
                    .play({"expect field GameManager.skinIndex 0"}));
  return out;
}

std::vector<SaveCase> outOfRangeCases() {
  std::vector<SaveCase> c;
  // skins: the equipped number beyond the shop, and owned flags that are not the skin's number
  // No skin has the number (only a damaged save holds it): the default character plays, and
  // the log says why.
  c.push_back(save("isEquipped 13", {{"isEquipped", i(13)}})
                  .menu({"expect field UIManager.SelectIndex 13", "expect active @UIManager.bgCharacters[0] false"})
                  .play({"expect field GameManager.skinIndex 0", "expect exists @GameManager.player true",
                         "expect log \"isEquipped\\\" holds 13\""}));
  c.push_back(save("isEquipped -1", {{"isEquipped", i(-1)}})
                  .menu({"expect field UIManager.SelectIndex -1"})
                  .play({"expect field GameManager.skinIndex 0", "expect exists @GameManager.player true"}));
  c.push_back(save("Is5SkinSold 1 is not owned", {{"Is5SkinSold", i(1)}}).menu({"expect exists @UIManager.skins[5]/Buy true"}));
  c.push_back(save("Is5SkinSold -5 is not owned", {{"Is5SkinSold", i(-5)}}).menu({"expect exists @UIManager.skins[5]/Buy true"}));
  // levels: the chosen level below 0 and far beyond the last, from the menu and straight into play
  c.push_back(save("levelSelector 10000", {{"levelSelector", i(10000)}})
                  .menu({"expect field UIManager.highlevelOpened 10000", "expect prefs highlevel int 10000",
                         "expect interactable @UIManager.levelsLOLO[3] true",
                         // the second challenge pays for a highest level of 20 or more
                         "expect prefs doneSecondChallenge int 1", "expect field UIManager.coins 600"}));
  c.push_back(save("levelSelector 10000 restarting into play", {{"levelSelector", i(10000)}, {"Restart", i(0)}})
                  .startsInPlay()
                  .play({"expect field GameManager.CheckpointIndex 10000", "expect active @GameManager.levels/0 false",
                         "expect active @GameManager.levels/1 false"}));
  c.push_back(save("levelSelector -5", {{"levelSelector", i(-5)}})
                  .menu({"expect field UIManager.highlevelOpened 0", "expect prefs highlevel absent",
                         "expect interactable @UIManager.levelsLOLO[1] false"}));
  c.push_back(save("levelSelector -5 restarting into play", {{"levelSelector", i(-5)}, {"Restart", i(0)}})
                  .startsInPlay()
                  .play({"expect field GameManager.CheckpointIndex -5", "expect active @GameManager.levels/0 false"}));
  c.push_back(save("highlevel at the int32 limit", {{"highlevel", i(kMaxInt)}})
                  .menu({"expect field UIManager.highlevelOpened 2147483647", "expect prefs doneSecondChallenge int 1"}));
  c.push_back(save("highlevel -5", {{"highlevel", i(-5)}})
                  .menu({"expect field UIManager.highlevelOpened 0", "expect prefs highlevel int 0"}));
  // the wallet and the coins handed over from play
  c.push_back(
      save("Coin -500", {{"Coin", i(-500)}})
          .menu({"expect field UIManager.coins -500", "call UIManager.BuyVisibility", "expect active @UIManager.Notyet true",
                 "expect prefs visibilityTimes int 3", "call UIManager.BuyFirstSkin", "expect prefs Is1SkinSold absent"}));
  c.push_back(save("Coin at the int32 limit and a coin grant", {{"Coin", i(kMaxInt)}})
                  .menu({"call UIManager.GainSmallCoins", "frame 2"}));
  c.push_back(save("CollectedCoins at the int32 limit handed to a wallet of 100",
                   {{"Coin", i(100)}, {"CollectedCoins", i(kMaxInt)}, {"HasCoins", i(2)}}));
  c.push_back(
      save("CollectedCoins -300 handed to a wallet of 100", {{"Coin", i(100)}, {"CollectedCoins", i(-300)}, {"HasCoins", i(2)}})
          .menu({"expect field UIManager.coins -200", "expect prefs CollectedCoins absent", "expect prefs HasCoins int 0"}));
  c.push_back(
      save("HasCoins -1 still hands the coins over", {{"CollectedCoins", i(50)}, {"HasCoins", i(-1)}})
          .menu({"expect field UIManager.coins 50", "expect prefs CollectedCoins absent", "expect prefs HasCoins int 0"}));
  c.push_back(save("totalcoins -100 replaces the wallet", {{"Coin", i(900)}, {"totalcoins", i(-100)}, {"HasCoins", i(2)}})
                  .menu({"expect field UIManager.coins -100", "expect prefs totalcoins absent", "expect prefs Coin int -100"}));
  // stars
  c.push_back(save("StarsCollected at the int32 limit", {{"StarsCollected", i(kMaxInt)}})
                  .menu({"expect prefs doneFirstChallenge int 1", "expect prefs doneLastChallenge int 1",
                         "expect field UIManager.coins 1200"}));
  c.push_back(save("StarsCollected -50", {{"StarsCollected", i(-50)}})
                  .menu({"expect text @UIManager.totalStarsText \"-50\"", "expect prefs doneFirstChallenge absent"}));
  c.push_back(save("doneFirstChallenge 0 is paid already", {{"StarsCollected", i(30)}, {"doneFirstChallenge", i(0)}})
                  .menu({"expect field UIManager.coins 0"}));
  // power-up stock: a count at or below 0 cannot be pressed in play
  c.push_back(save("visibilityTimes -5", {{"visibilityTimes", i(-5)}})
                  .menu({"expect field UIManager.visibilityTimes -5"})
                  .play({"expect field GameManager.visibilityTimes -3", "expect interactable @GameManager.MainCanvas/4 false"}));
  c.push_back(save("AntiWallTimes -3", {{"AntiWallTimes", i(-3)}})
                  .play({"expect field GameManager.AntiWallTimes -3", "expect interactable @GameManager.MainCanvas/7/1 false"}));
  c.push_back(save("visibilityTimes at the int32 limit", {{"visibilityTimes", i(kMaxInt)}}));
  c.push_back(
      save("EagleVisionTimes at the int32 limit and a buy", {{"EagleVisionTimes", i(kMaxInt)}, {"Coin", i(100)}})
          .menu({"call UIManager.BuyEagleVision", "expect active @UIManager.MaxTimes true", "expect field UIManager.coins 100"}));
  // durations and upgrades
  c.push_back(save("visibilityDuration -5 and the light used", {{"visibilityDuration", i(-5)}})
                  .play({"call GUIevents.OnActivatingLight", "run 1"}));
  c.push_back(save("visibilityDuration at the int32 limit and an upgrade", {{"visibilityDuration", i(kMaxInt)}, {"Coin", i(5)}})
                  .menu({"call UIManager.UpgradeVisiblity"}));
  c.push_back(save("visibilityUpgradeCoins -5 and an upgrade", {{"visibilityUpgradeCoins", i(-5)}})
                  .menu({"expect text @UIManager.PowerUps[0]/1 \"-5 LC\"", "call UIManager.UpgradeVisiblity",
                         // the price test lets a negative price through, and the player is paid for it
                         "expect field UIManager.coins 5", "expect prefs visibilityUpgradeCoins int -10"}));
  c.push_back(save("visibilityUpgradeCoins 2^30 paid from a wallet of 2^30",
                   {{"visibilityUpgradeCoins", i(1 << 30)}, {"Coin", i(1 << 30)}})
                  .menu({"call UIManager.UpgradeVisiblity"}));
  c.push_back(save("UpgradeVisibilityTimes 1000", {{"UpgradeVisibilityTimes", i(1000)}, {"Coin", i(100)}})
                  .menu({"expect active @UIManager.PowerUps[0]/0 false", "call UIManager.UpgradeVisiblity",
                         "expect active @UIManager.MaxUpgradeTimes true", "expect field UIManager.coins 100"}));
  c.push_back(save("UpgradeAntiWallTimes -3 and an upgrade", {{"UpgradeAntiWallTimes", i(-3)}, {"Coin", i(10)}})
                  .menu({"call UIManager.Upgradeantiwall", "expect prefs UpgradeAntiWallTimes int -2"}));
  // the two reward timers: anything but a moment reads as no claim at all
  for (const std::string& key : kTextKeys) {
    const bool menu = key == "LastTimeClicked";
    const std::string logged = (menu ? "UIManager" : "RewardedAd") + std::string(": \\\"") + key + "\\\" holds";
    for (const auto& [label, text] : std::vector<std::pair<std::string, std::string>>{
             {"letters", "abc"}, {"a minus sign", "-5"}, {"more than 64 bits", "99999999999999999999"}, {"nothing", ""}}) {
      SaveCase sc = save(key + " holding " + label, {{key, t(text)}});
      if (menu) sc = std::move(sc).menu({"expect field UIManager.lastTimeClicked 0", "expect log \"" + logged + "\""});
      c.push_back(std::move(sc));
    }
    SaveCase big = save(key + " holding 10 MB", {{key, t(kTenMegabytes)}});
    if (menu) big = std::move(big).menu({"expect field UIManager.lastTimeClicked 0"});
    c.push_back(std::move(big));
  }
  c.push_back(save("LastTimeClicked in the year 9999 reads as a clock set back", {{"LastTimeClicked", t("3155378975999999999")}})
                  .menu({"expect active @UIManager.ClickButton/0 true"}));
  // volumes: the sliders keep them within -80..0 dB, NaN at the bottom
  for (const auto& [label, v, shown] : std::vector<std::tuple<std::string, float, std::string>>{{"NaN", kNaN, "-80"},
                                                                                                {"infinite", kInf, "0"},
                                                                                                {"minus infinite", -kInf, "-80"},
                                                                                                {"1e30", 1e30f, "0"},
                                                                                                {"-1", -1.0f, "-1"}}) {
    for (const std::string& key : kFloatKeys) {
      c.push_back(save(key + " " + label, {{key, f(v)}})
                      .menu({"expect value @UIManager." + key + "Slider " + shown, "expect prefs " + key + " float " + shown})
                      .play({"call GUIevents.SaveVolumes"}));
    }
  }
  // level objects' names among the keys: they were collected for good
  c.push_back(save("a wall's and a coin's name as collected objects", {{"L01-wall-1", i(0)}, {"L01-coin-1", t("x")}})
                  .play({"expect exists @GameManager.levels/1/L01-wall-1 false",
                         "expect exists @GameManager.levels/1/L01-coin-1 false"}));
  return c;
}

// ---- broken files ----

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A real save of some size, made by the game's store in a folder beside `file`.
std::string realSave(const fs::path& file) {
  const fs::path source = file.parent_path() / "source" / "prefs.sqlite";
  {
    engine::SqlitePrefsStore store(source, [](std::string_view) {});
    store.storeInt("Coin", 4000);
    store.storeInt("Is2SkinSold", 2);
    for (int n = 0; n < 300; ++n) store.storeText("L01-CoinFirsts-" + std::to_string(n), std::string(100, 'x'));
  }
  std::string bytes = bytesOf(source);
  fs::remove_all(source.parent_path());
  return bytes;
}

std::vector<SaveCase> brokenFileCases() {
  // A fresh store after the menu's first start: the light stock and the wallet it creates.
  const std::vector<std::string> fresh{"expect prefs visibilityTimes int 3", "expect prefs Coin int 0"};
  std::vector<SaveCase> c;
  c.push_back(brokenFile("file cut in half", [](const fs::path& p) {
                const std::string b = realSave(p);
                writeBytes(p, b.substr(0, b.size() / 2));
              }).menu(fresh));
  c.push_back(
      brokenFile("file of zeros", [](const fs::path& p) { writeBytes(p, std::string(realSave(p).size(), '\0')); }).menu(fresh));
  c.push_back(brokenFile("file of random bytes", [](const fs::path& p) {
                std::mt19937 random(11);
                std::string b(40000, '\0');
                for (char& ch : b) ch = static_cast<char>(random());
                writeBytes(p, b);
              }).menu(fresh));
  c.push_back(brokenFile("file with only the SQLite header", [](const fs::path& p) {
                writeBytes(p, realSave(p).substr(0, 100));
              }).menu(fresh));
  c.push_back(brokenFile("file with a page overwritten", [](const fs::path& p) {
                std::string b = realSave(p);
                for (std::size_t k = 4096; k < 8192 && k < b.size(); ++k) b[k] = static_cast<char>(k * 31);
                writeBytes(p, b);
              }).menu(fresh));
  c.push_back(brokenFile("a folder where the file should be", [](const fs::path& p) {
                fs::create_directories(p / "inside");
              }).menu(fresh));
  // SQLite takes an empty file for an empty database: nothing to put aside
  SaveCase empty =
      brokenFile("empty file", [](const fs::path& p) { writeBytes(p, ""); }).menu({"expect prefs visibilityTimes int 3"});
  empty.readable = true;
  c.push_back(std::move(empty));
  return c;
}

std::vector<SaveCase> allCases() {
  std::vector<SaveCase> all = wrongTypeCases();
  for (auto* more : {&outOfRangeCases, &brokenFileCases})
    for (SaveCase& c : more()) all.push_back(std::move(c));
  return all;
}

// ---- playing on a save ----

// The first shipped levels, and no more: every case starts the game three times or more, and
// building all the levels each time would cost more than the cases look at.
class FewLevels {
 public:
  static constexpr int kLevels = 4;
  FewLevels() : shipped_(content::levelFolder()) {
    folder_ = fs::temp_directory_path() / ("karvelo-bad-save-levels-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    for (int n = 0; n < kLevels; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "level_%02d.txt", n);
      fs::copy_file(fs::path(shipped_) / name, folder_ / name, fs::copy_options::overwrite_existing);
    }
    content::setLevelFolder(folder_.string());
  }
  ~FewLevels() {
    content::setLevelFolder(shipped_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  FewLevels(const FewLevels&) = delete;
  FewLevels& operator=(const FewLevels&) = delete;

 private:
  std::string shipped_;
  fs::path folder_;
};

class BadSave : public ::testing::TestWithParam<SaveCase> {
 protected:
  BadSave() {
    folder_ = fs::temp_directory_path() / ("karvelo-bad-save-" + std::to_string(::getpid()) + "-" + printable(GetParam().name));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~BadSave() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  fs::path file() const { return folder_ / "prefs.sqlite"; }

  void writeSave(const SaveCase& c) {
    if (c.file) {
      c.file(file());
      return;
    }
    engine::SqlitePrefsStore store(file(), [](std::string_view line) { ADD_FAILURE() << "writing the save: " << line; });
    for (const Entry& e : c.entries) {
      if (const auto* v = std::get_if<std::int32_t>(&e.value)) store.storeInt(e.key, *v);
      else if (const auto* f = std::get_if<float>(&e.value)) store.storeFloat(e.key, *f);
      else store.storeText(e.key, std::get<std::string>(e.value));
    }
  }

  static std::string script(const SaveCase& c) {
    std::vector<std::string> lines{"net off", "dt 0.05", "start", "frame 5"};
    auto add = [&lines](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    if (c.level >= 0) {
      lines.push_back("expect active /Menu true");
      add(c.inMenu);
      lines.push_back("call UIManager.PlayLevel " + std::to_string(c.level));
      lines.push_back("frame 2");
    }
    lines.push_back("expect active /Menu false");
    add({"run 1.2", "stick 0.4 0.4", "run 0.6", "stick 0 0"});
    add(c.inPlay);
    if (c.goal && c.level >= 0) add({"volume @GameManager.levels/" + std::to_string(c.level) + "/tag:win#0", "run 4"});
    add({"call GUIevents.BackToMenu", "frame 3", "expect active /Menu true"});
    add(c.afterwards);
    // a second application run on what the first one left
    add({"relaunch", "frame 5", "expect active /Menu true"});
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }

  FewLevels levels_;
  fs::path folder_;
};

TEST_P(BadSave, theGameStartsAndPlays) {
  const SaveCase& c = GetParam();
  writeSave(c);
  session::Options options;
  options.dataDir = folder_;
  session::GameSession game(options);
  std::ostringstream out, err;
  scenario::Runner runner(game, out, err);
  const std::string text = script(c);
  EXPECT_EQ(runner.runText(text, "bad-save"), 0) << err.str() << "\nscript:\n" << text;
  // A file the store cannot read goes aside with a line in the log, and only such a file.
  int asideLines = 0;
  for (const std::string& line : game.log().lines()) asideLines += line.find("could not be read") != std::string::npos;
  EXPECT_EQ(asideLines, c.readable ? 0 : 1);
  // A value that is not what the game expects is worth a line, not the value itself.
  for (const std::string& line : game.log().lines()) EXPECT_LT(line.size(), 4096u) << line.substr(0, 200) << "...";
}

INSTANTIATE_TEST_SUITE_P(Saves, BadSave, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return printable(info.param.name); });

}  // namespace
