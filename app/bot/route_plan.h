// The route the bot walks: the level check's proven timed route, made to fit the moment the
// bot takes the stick and the moment the level counts its coins.
#pragma once
#include <string>

#include "app/bot/timed_route.h"
#include "content/level_format/level_data.h"

namespace bot {

struct PlanRequest {
  float walkingSpeed = 4.0f;  // the character's Velocity, as the game has it
  float bladeSpeed = 0;       // the shared blade speed the level runs at (0: no blades)
  // Level seconds at which the bot first has the stick: nothing may leave the start earlier.
  double controlFrom = 0;
  // The level counts its coins this long after it starts (0: at once). A "coin" coin is
  // destroyed when taken, so one taken earlier is taken off a count it was never in and the
  // victory shows no stars; no such coin is reached before this moment.
  double coinsCountedAt = 0;
};

struct Plan {
  bool found = false;
  std::string failure;  // why not, for the report
  TimedRoute route;
  bool checkersOwn = false;  // the check's route as proven, only moved later when nothing moves near it
  bool calm = false;         // no moving hazard comes near any stop or walk of it
  double checkSeconds = 0;   // the check's route, from the level start to the goal
};

// Not found when the check proves no route, or none from the later start the request needs.
Plan planRoute(const content::LevelData& level, const PlanRequest& request);

}  // namespace bot
