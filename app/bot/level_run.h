// One level played by the bot through the real game, headless: a fresh game with an
// in-memory store and no connection (so no ad comes between), the level entered from the
// menu with UIManager.PlayLevel, then only the joystick, frame by frame, along the route.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/bot/timed_route.h"
#include "content/level_format/level_data.h"

namespace bot {

enum class Outcome { Won, Died, TimedOut, NoRoute, NoLevel };
const char* outcomeName(Outcome outcome);

struct RunSettings {
  double dt = 1.0 / 60.0;  // game seconds per frame
  // Level seconds after which the attempt is given up; 0: the bound worked out from the route.
  double timeLimit = 0;
  std::ostream* trace = nullptr;  // every stop reached, planned against played
  // Walk this instead of the planned route (tests: a walk that must end badly).
  const TimedRoute* route = nullptr;
};

struct LevelResult {
  int level = 0;
  std::string name;
  Outcome outcome = Outcome::NoLevel;
  int stars = 0;               // star images shown on the victory panel
  int coinsLeft = 0;           // the level's count of coins not taken, at the goal
  double playSeconds = 0;      // level seconds from the start to the goal, the death or the give-up
  std::uint64_t frames = 0;    // frames from entering the level to the same moment
  double wallSeconds = 0;      // the whole run, game start and victory panel included
  double checkSeconds = 0;     // the level check's proven route, start to goal
  double routeSeconds = 0;     // the route the bot walked, start to goal
  double timeBound = 0;        // the play time the level is allowed
  double controlFrom = 0;      // level seconds at which the stick could first be used
  float bladeSpeed = 0;        // the shared blade speed the level ran at
  double worstDrift = 0;       // farthest the character was from where the route put it, units
  std::string detail;          // for a lost run: where and why
  bool threeStarsInTime() const { return outcome == Outcome::Won && stars == 3 && playSeconds <= timeBound; }
};

// The play time a level is allowed: its check route with a generous margin, and the wait
// before the stick can be used.
double timeBoundFor(double checkSeconds, double controlFrom);

LevelResult playLevel(const content::LevelData& level, const RunSettings& settings);

}  // namespace bot
