// The check's findings as a reader wants them: one line per level with its route, the play
// time per band of ten levels, then every problem with its file, line and column.
#pragma once
#include <ostream>
#include <string>

#include "app/levelcheck/level_check.h"

namespace levelcheck {

// The route a level is played at first: at the blade speed its own objects leave.
const RouteReport* mainRoute(const LevelReport& level);

// "spiky x2, rb x1": the moving hazards a route passes, by tag, in the order first met.
std::string hazardsPassed(const LevelReport& level, const RouteReport& route);

void printReport(const CheckReport& report, std::ostream& out);

// The level's grid with its proven route drawn on it ('*' on the cells walked, '+' where the
// player waits for a hazard), then every wait with its moment.
void printRoute(const LevelReport& level, const RouteReport& route, std::ostream& out);

}  // namespace levelcheck
