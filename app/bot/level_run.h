// Levels played by the bot through the real game, headless: a fresh game with an in-memory
// store and no connection (so no ad comes between), the first level entered from the menu
// with UIManager.PlayLevel, each next one with the victory panel's Continue, as a player who
// keeps winning goes on; in every level only the joystick, frame by frame, along the route.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/bot/timed_route.h"
#include "content/level_format/level_data.h"

namespace bot {

enum class Outcome { Won, Died, TimedOut, NoRoute, NoLevel };
const char* outcomeName(Outcome outcome);

// How a level was entered.
enum class Entry { FromMenu, Continued };

// A frame of a level the bot walks, for an observer: the level time is the bot's clock,
// counted from the moment the level was entered (its objects begin in the next frame).
struct LevelFrame {
  int level = 0;
  Entry entry = Entry::FromMenu;
  double levelTime = 0;
};

struct RunSettings {
  double dt = 1.0 / 60.0;  // game seconds per frame
  // Level seconds after which an attempt is given up; 0: the bound worked out from the route.
  double timeLimit = 0;
  std::ostream* trace = nullptr;  // every stop reached, planned against played
  // Walk this instead of the planned route (tests: a walk that must end badly).
  const TimedRoute* route = nullptr;
  // Called after every frame in which the bot holds the stick.
  std::function<void(const LevelFrame&)> afterFrame;
};

struct LevelResult {
  int level = 0;
  std::string name;
  Entry entry = Entry::FromMenu;
  Outcome outcome = Outcome::NoLevel;
  int stars = 0;             // star images shown on the victory panel
  int coinsLeft = 0;         // the level's count of coins not taken, at the goal
  double playSeconds = 0;    // level seconds from entering to the goal, the death or the give-up
  std::uint64_t frames = 0;  // frames from entering the level to the same moment
  double wallSeconds = 0;    // the level's share of the run, the game start for the first one
  double checkSeconds = 0;   // the level check's proven route, start to goal
  double routeSeconds = 0;   // the route the bot walked, start to goal
  double timeBound = 0;      // the play time the level is allowed
  double controlFrom = 0;    // level seconds at which the stick could first be used
  float bladeSpeed = 0;      // the shared blade speed the level ran at
  double worstDrift = 0;     // farthest the character was from where the route put it, units
  std::string detail;        // for a lost run: where and why
  bool threeStarsInTime() const { return outcome == Outcome::Won && stars == 3 && playSeconds <= timeBound; }
};

// The play time a level is allowed: its check route with a generous margin, after the wait
// before the stick can be used.
double timeBoundFor(double checkSeconds, double controlFrom);

// One level in a game of its own, entered from the menu.
LevelResult playLevel(const content::LevelData& level, const RunSettings& settings);

// Levels of consecutive numbers in one game: the first from the menu, each next by Continue
// once its predecessor is won. After a lost level the next is entered from the menu of a
// fresh game. `onResult` hears each result as it comes.
std::vector<LevelResult> playLevels(const std::vector<const content::LevelData*>& levels, const RunSettings& settings,
                                    const std::function<void(const LevelResult&)>& onResult = {});

}  // namespace bot
